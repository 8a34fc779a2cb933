#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace quarn {

// A pointer (raw or std::unique_ptr) whose constness follows its holder: through a const holder it
// only gives const access. Records that the layers above the battle read as const hold their links to
// other battle objects this way, so a read-only view cannot write through them.
template <typename P>
class ConstPtr {
 public:
  using element_type = std::remove_reference_t<decltype(*std::declval<P&>())>;

  ConstPtr() = default;
  ConstPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like the pointer it wraps
  template <typename Q, typename = std::enable_if_t<std::is_convertible_v<Q, P>>>
  ConstPtr(Q&& ptr) : ptr_(std::forward<Q>(ptr)) {}  // NOLINT(google-explicit-constructor)

  element_type* get() { return to_raw(ptr_); }
  const element_type* get() const { return to_raw(ptr_); }
  element_type* operator->() { return get(); }
  const element_type* operator->() const { return get(); }
  element_type& operator*() { return *get(); }
  const element_type& operator*() const { return *get(); }
  operator element_type*() { return get(); }  // NOLINT(google-explicit-constructor)
  operator const element_type*() const { return get(); }  // NOLINT(google-explicit-constructor)

 private:
  static element_type* to_raw(const P& ptr) {
    if constexpr (std::is_pointer_v<P>) {
      return ptr;
    } else {
      return ptr.get();
    }
  }

  P ptr_{};
};

}  // namespace quarn
