#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace quarn {

// Style-dependent objects the live style update walks, each registered once by identity and held
// weakly, so that an entry whose owner is gone is skipped. `Extra` is what the update needs besides it.
template <class T, class Extra = int>
class StyleRegistry {
 public:
  // False when `item` is already registered (or empty).
  bool add(const std::shared_ptr<T>& item, Extra extra = {}) {
    if (!item) return false;
    const bool known = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const Entry& entry) { return entry.item.lock() == item; });
    if (known) return false;
    entries_.push_back({item, extra});
    return true;
  }

  // Calls fn(item, extra) for every entry still alive.
  template <class Fn>
  void for_each(Fn&& fn) const {
    for (const Entry& entry : entries_) {
      if (const std::shared_ptr<T> item = entry.item.lock()) fn(*item, entry.extra);
    }
  }

  std::size_t live_count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& entry) { return !entry.item.expired(); }));
  }

 private:
  struct Entry {
    std::weak_ptr<T> item;
    Extra extra;
  };
  std::vector<Entry> entries_;
};

}  // namespace quarn
