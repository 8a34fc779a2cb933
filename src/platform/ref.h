#pragma once

#include <memory>
#include <type_traits>

namespace quarn {

class Node;

// The life record a node shares with every handle to it; the node clears it when it is destroyed.
struct NodeLife {
  Node* node = nullptr;
};

// The life record of a node (defined with Node).
std::shared_ptr<NodeLife> node_life(const Node* node);

// A weak handle to a node: empty once the node is destroyed, so nothing dangles when a subtree is freed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* node) : life_(node ? node_life(node) : nullptr) {}  // NOLINT(google-explicit-constructor)
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : life_(other.life()) {}  // NOLINT(google-explicit-constructor)

  T* get() const { return life_ && life_->node ? static_cast<T*>(life_->node) : nullptr; }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { life_.reset(); }

  const std::shared_ptr<NodeLife>& life() const { return life_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.life_ == b.life_; }

 private:
  std::shared_ptr<NodeLife> life_;
};

}  // namespace quarn
