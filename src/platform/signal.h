#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ref.h"

namespace quarn {

// A list of callbacks. A connection bound to a node is dropped once that node is destroyed, so a
// freed node is never called. Callbacks may connect, disconnect and emit during an emission: those
// connected meanwhile are first called by the next emission.
template <typename... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;
  using Connection = std::uint64_t;

  Connection connect(Callback callback) { return add(std::move(callback), nullptr, false); }
  template <typename T>
  Connection connect(const Ref<T>& owner, Callback callback) {
    return add(std::move(callback), owner.life(), true);
  }
  Connection connect(const Node* owner, Callback callback) {
    return add(std::move(callback), owner ? node_life(owner) : nullptr, true);
  }
  void disconnect(Connection connection) {
    for (auto& slot : slots_) {
      if (slot.id == connection) slot.callback = nullptr;
    }
    compact();
  }
  bool is_connected(Connection connection) const {
    for (const auto& slot : slots_) {
      if (slot.id == connection && slot.live()) return true;
    }
    return false;
  }
  void disconnect_all() {
    for (auto& slot : slots_) slot.callback = nullptr;
    compact();
  }
  std::size_t connection_count() const {
    std::size_t count = 0;
    for (const auto& slot : slots_) count += slot.live() ? 1 : 0;
    return count;
  }

  void emit(Args... args) {
    ++emitting_;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!slots_[i].live()) continue;
      // A copy: the callback may disconnect itself while it runs.
      Callback callback = slots_[i].callback;
      callback(args...);
    }
    --emitting_;
    compact();
  }

 private:
  struct Slot {
    Connection id = 0;
    Callback callback;
    std::shared_ptr<NodeLife> owner;
    bool bound = false;
    bool live() const { return callback && (!bound || (owner && owner->node)); }
  };

  Connection add(Callback callback, std::shared_ptr<NodeLife> owner, bool bound) {
    // A handle that is already empty binds to nothing: the connection is dead from the start.
    slots_.push_back(Slot{++last_id_, std::move(callback), std::move(owner), bound});
    return last_id_;
  }
  void compact() {
    if (emitting_ > 0) return;
    std::erase_if(slots_, [](const Slot& slot) { return !slot.live(); });
  }

  std::vector<Slot> slots_;
  Connection last_id_ = 0;
  int emitting_ = 0;
};

}  // namespace quarn
