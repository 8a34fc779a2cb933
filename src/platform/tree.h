#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_event.h"
#include "platform/node.h"
#include "platform/signal.h"
#include "platform/task.h"

namespace quarn {

// The node tree and its frame loop. The tree root holds the current scene and the nodes that
// outlive scene reloads. Everything here belongs to the main thread.
class Tree {
 public:
  Tree();
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  Node* root() const { return root_.get(); }
  Node* current_scene() const { return scene_.get(); }
  // Replaces the scene at once (start-up); the old scene, if any, is freed.
  void set_scene(std::unique_ptr<Node> scene);
  // At the end of the frame: frees the scene and every other child of the tree root except the one
  // named by keep_on_reload, then adds the scene the factory builds.
  void reload_scene(std::function<std::unique_ptr<Node>()> factory);
  void keep_on_reload(std::string node_name) { persistent_name_ = std::move(node_name); }

  // Emitted for every node that enters the tree, parents before children.
  Signal<Node*> node_added;

  // One frame: process every node in tree order, resume the waits that are due, run the deferred
  // calls, free the queued nodes, do a pending reload, then lay out and draw through the hooks.
  void step(double delta);
  // Frames stepped so far, and program time: the sum of the frames' deltas.
  std::uint64_t frame_count() const { return frame_count_; }
  double time() const { return time_; }

  // Runs at the end of the current frame, in the order asked; calls asked meanwhile run in the same
  // frame. A call bound to a node is dropped when that node is freed first.
  void call_deferred(std::function<void()> call);
  void call_deferred(const Ref<Node>& owner, std::function<void()> call);

  // Runs a task at once up to its first wait. A task bound to an owner is destroyed, without
  // resuming, once the owner is freed; one without an owner lives as long as the tree.
  void start(Node* owner, Task task);
  std::size_t waiting_count() const { return waits_.size(); }

  // Things to co_await inside a Task.
  struct Wait;
  Wait next_frame();
  Wait frames(int count);
  Wait seconds(double duration);
  Wait until(std::function<bool()> condition);

  // Sends one event through the tree: input() everywhere, then the controls (pointer events by
  // position or to the control that took the press; keys and text to the focused control), then
  // unhandled_input(). Fingers and the mouse press are tracked whoever takes the event, in window
  // pixels; nodes under a scaled canvas layer get positions in its units.
  void handle_input(InputEvent event);
  void set_focus(Node* control) { focus_ = control; }
  Node* focus() const { return focus_.get(); }
  // Fingers now down, by index, with their latest positions.
  const std::map<int, glm::vec2>& touches() const { return touches_; }
  bool mouse_button_held() const { return mouse_buttons_held_ != 0; }
  // The control under the mouse, and the program time since which it has been.
  Node* hovered() const { return hovered_.get(); }
  double hovered_since() const { return hovered_since_; }

  // The window's close request: given to the scene root; quits with code 0 unless switched off.
  void request_close();
  void set_auto_accept_quit(bool on) { auto_accept_quit_ = on; }
  // The system back request: given to the scene root.
  void request_back();
  void quit(int exit_code = 0);
  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

  // Size of the screen in pixels, kept up to date by the window before every frame.
  void set_viewport_size(glm::vec2 size) { viewport_size_ = size; }
  glm::vec2 viewport_size() const { return viewport_size_; }

  // Layout and drawing, supplied by the 2D and 3D layers and run at the end of step().
  void set_layout_hook(std::function<void(Tree&)> hook) { layout_hook_ = std::move(hook); }
  void set_draw_hook(std::function<void(Tree&)> hook) { draw_hook_ = std::move(hook); }

  // Used by Node.
  void notify_node_added(Node* node) { node_added.emit(node); }
  static void queue_delete(Node* node);

  struct Wait {
    Tree* tree = nullptr;
    int frames = 0;
    double resume_at = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle waiting);
    void await_resume() const noexcept {}
  };

 private:
  struct PendingWait {
    Task::Handle waiting;
    std::uint64_t after_frame = 0;
    double resume_at = 0.0;
    std::function<bool()> condition;
  };
  struct DeferredCall {
    std::function<void()> call;
    std::shared_ptr<NodeLife> owner;
    bool bound = false;
  };

  void process_nodes(double delta);
  void resume_waits();
  void run_deferred();
  void free_queued();
  void finish_reload();
  void destroy_chain(Task::Handle waiting);
  void resume(std::coroutine_handle<> handle, Task::Handle outermost);
  std::vector<Ref<Node>> nodes_in_order() const;
  Node* hit_control(glm::vec2 point) const;
  // Gives a pointer event to `target` and the controls above it; the one that takes it, or nothing.
  Node* deliver_to_controls(Node* target, InputEvent& event);
  // The same with the event already in the units of `target`'s screen.
  Node* deliver_on_screen(Node* target, InputEvent& event);
  void route_to_controls(InputEvent& event);
  void track_pointers_before(const InputEvent& event);
  void release_pointers_after(const InputEvent& event);
  void route_touch(const TouchEvent& touch, InputEvent& event);
  void route_mouse_button(const MouseButtonEvent& button, InputEvent& event);
  void update_hover(Node* control);
  // The capturing control takes the event whatever its position, even when it no longer shows.
  void deliver_captured(Node* owner, InputEvent& event);
  void free_children_except(const std::string& kept_name);

  std::unique_ptr<Node> root_;
  Ref<Node> scene_;
  std::string persistent_name_;
  std::function<std::unique_ptr<Node>()> reload_factory_;
  std::vector<PendingWait> waits_;
  std::vector<DeferredCall> deferred_;
  std::map<int, glm::vec2> touches_;
  std::map<int, Ref<Node>> finger_owner_;
  Ref<Node> mouse_owner_;
  unsigned mouse_buttons_held_ = 0;
  Ref<Node> hovered_;
  double hovered_since_ = 0.0;
  Ref<Node> focus_;
  std::function<void(Tree&)> layout_hook_;
  std::function<void(Tree&)> draw_hook_;
  glm::vec2 viewport_size_{0.0f};
  std::uint64_t frame_count_ = 0;
  double time_ = 0.0;
  bool auto_accept_quit_ = true;
  bool quit_requested_ = false;
  int exit_code_ = 0;
};

}  // namespace quarn
