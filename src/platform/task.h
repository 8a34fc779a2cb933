#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "platform/ref.h"

namespace quarn {

// A coroutine that waits across frames: `co_await tree.next_frame()`, `tree.frames(n)`,
// `tree.seconds(s)`, `tree.until(condition)` or another Task. Started by Tree::start with an owner
// node; when the owner is freed the coroutine is destroyed where it waits and never resumes.
class [[nodiscard]] Task {
 public:
  struct promise_type {
    // The outermost task of a chain: the tree destroys it, and every nested frame with it.
    std::coroutine_handle<promise_type> outermost;
    std::coroutine_handle<> continuation;
    // The node the chain belongs to; an unbound chain belongs to the tree.
    std::shared_ptr<NodeLife> owner;
    bool bound = false;

    bool owner_gone() const { return bound && !(owner && owner->node); }

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct ResumeContinuation {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
          const auto next = self.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return ResumeContinuation{};
    }
    void return_void() {}
    // Exceptions never cross a frame boundary.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it inside the awaiting one, under the same owner.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    auto& inner = handle_.promise();
    const auto& outer = awaiting.promise();
    inner.outermost = outer.outermost;
    inner.owner = outer.owner;
    inner.bound = outer.bound;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace quarn
