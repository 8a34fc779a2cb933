#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/task.h"
#include "platform/tree.h"

namespace quarn {

// The result of an operation that finishes in a later frame: `co_await` it inside a Task (the task
// waits on the tree, so a task whose owner is freed meanwhile is destroyed and never sees it), or
// poll `done()`. The operation fills the shared slot; a slot filled after every waiter is gone is
// simply dropped.
template <typename T>
class Pending {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct Slot {
    Tree* tree = nullptr;
    std::optional<Value> value;
  };

  // Waits on `tree` until the slot is filled.
  explicit Pending(Tree& tree) : slot_(std::make_shared<Slot>()) { slot_->tree = &tree; }
  // A result that is there at once.
  static Pending ready(Value value = {}) { return Pending(std::move(value)); }

  const std::shared_ptr<Slot>& slot() const { return slot_; }
  bool done() const { return slot_->value.has_value(); }
  const Value& value() const { return *slot_->value; }

  bool await_ready() const noexcept { return done(); }
  void await_suspend(Task::Handle waiting) {
    slot_->tree->until([slot = slot_] { return slot->value.has_value(); }).await_suspend(waiting);
  }
  T await_resume() const {
    if constexpr (!std::is_void_v<T>) return *slot_->value;
  }

 private:
  explicit Pending(Value value) : slot_(std::make_shared<Slot>()) { slot_->value = std::move(value); }

  std::shared_ptr<Slot> slot_;
};

}  // namespace quarn
