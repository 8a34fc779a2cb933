/*
 * Runs the frame of the node tree and routes input through it. step() advances the clock,
 * processes the nodes, resumes waiting tasks, then alternates deferred calls and queued frees
 * until both run dry, ahead of a pending reload and the layout and draw hooks. handle_input()
 * offers an event to the nodes in reverse tree order, then to the controls, then to the nodes
 * again, stopping once it is handled. Callbacks may free nodes, so both work on a snapshot of Refs
 * and check each node again before using it.
 */
#include "platform/tree.h"

#include <tuple>
#include <variant>

#include "platform/ui/canvas_layer.h"

namespace quarn {

namespace {

// Nodes asked to be freed, process-wide: a node outside any tree may be queued too.
std::vector<Ref<Node>>& delete_queue() {
  static std::vector<Ref<Node>> queue;
  return queue;
}

bool alive_in_tree(const Node* node) {
  return node && node->is_inside_tree();
}

void visit_in_order(Node* node, std::vector<Ref<Node>>& out) {
  out.emplace_back(node);
  for (const auto& child : node->children()) visit_in_order(child.get(), out);
}

// Nodes are hit at the window point given in the units of their screen.
struct HitSearch {
  glm::vec2 window_point;
  Node* best = nullptr;
  // Compared left to right: layer, then summed z, then visiting order. Layer 1 with z 0 beats
  // layer 0 with z 5; on a full tie the node visited later wins, so a child beats its parent and a
  // later sibling an earlier one.
  std::tuple<int, int, std::size_t> best_key{};
  std::size_t sequence = 0;

  void visit(Node* node, int layer, int z, glm::vec2 point) {
    if (!node->visible()) return;
    if (const auto order = node->layer_order()) {
      layer = *order;
      z = 0;
      if (const CanvasLayer* screen = CanvasLayer::as_scaled(*node)) {
        // Converted from the window point, not from `point`, which an outer scaled layer may
        // already have converted.
        point = screen->to_screen(window_point);
      }
    }
    z += node->z_index();
    const std::tuple<int, int, std::size_t> key{layer, z, sequence++};
    const bool inside = node->has_point(point);
    // `!best` lets the first candidate in even when its key is below the initial (0, 0, 0), as on
    // layer -1.
    if (inside && node->mouse_filter() != MouseFilter::Ignore && (!best || key > best_key)) {
      best = node;
      best_key = key;
    }
    if (node->clips_children() && !inside) return;
    for (const auto& child : node->children()) visit(child.get(), layer, z, point);
  }
};

// The pointer event with its positions and motion in the units of `screen`.
InputEvent on_screen(const InputEvent& event, const CanvasLayer& screen) {
  // Works on a copy: the caller's event stays in window pixels for the next node, which may be on
  // another screen, and for the pointer tables.
  InputEvent out = event;
  std::visit(
      [&screen](auto& e) {
        if constexpr (requires { e.position; }) e.position = screen.to_screen(e.position);
        if constexpr (requires { e.relative; }) e.relative = screen.to_screen(e.relative);
      },
      out.payload);
  return out;
}

// Hands the event to `deliver` in the units of `node`'s screen; whether it was handled comes back.
template <typename Deliver>
void on_screen_of(const Node& node, InputEvent& event, Deliver&& deliver) {
  const CanvasLayer* screen = CanvasLayer::screen_of(node);
  if (!screen) {
    deliver(event);
    return;
  }
  InputEvent mapped = on_screen(event, *screen);
  deliver(mapped);
  event.handled = mapped.handled;
}

}  // namespace

Tree::Tree() : root_(std::make_unique<Node>("root")) {
  root_->propagate_enter(this);
  root_->propagate_ready();
}

Tree::~Tree() {
  // Waiting tasks go first, while the nodes their locals may refer to still exist.
  for (auto& wait : waits_) destroy_chain(wait.waiting);
  waits_.clear();
  root_->propagate_exit();
  root_.reset();
}

void Tree::set_scene(std::unique_ptr<Node> scene) {
  if (Node* old = scene_.get()) root_->remove_child(old);
  scene_ = root_->add_child(std::move(scene));
}

void Tree::reload_scene(std::function<std::unique_ptr<Node>()> factory) {
  reload_factory_ = std::move(factory);
}

void Tree::free_children_except(const std::string& kept_name) {
  // Counts down because removing a child shifts the ones after it.
  for (std::size_t i = root_->child_count(); i-- > 0;) {
    Node* child = root_->child(i);
    if (child && (kept_name.empty() || child->name() != kept_name)) root_->remove_child(child);
  }
}

void Tree::finish_reload() {
  if (!reload_factory_) return;
  // Taken out before any callback runs, so a reload asked for while the old scene leaves or the
  // new one is built stays pending for the next frame.
  const auto factory = std::move(reload_factory_);
  reload_factory_ = nullptr;
  free_children_except(persistent_name_);
  scene_ = root_->add_child(factory());
}

void Tree::step(double delta) {
  ++frame_count_;
  time_ += delta;
  process_nodes(delta);
  resume_waits();
  // Deferred calls may queue frees and frees may defer calls (exit_tree): settle both.
  while (!deferred_.empty() || !delete_queue().empty()) {
    // Calls run before frees, so a call bound to a node queued for deletion in this frame still
    // gets its turn.
    run_deferred();
    free_queued();
  }
  finish_reload();
  run_deferred();
  if (layout_hook_) layout_hook_(*this);
  if (draw_hook_) draw_hook_(*this);
}

std::vector<Ref<Node>> Tree::nodes_in_order() const {
  std::vector<Ref<Node>> nodes;
  visit_in_order(root_.get(), nodes);
  return nodes;
}

void Tree::process_nodes(double delta) {
  // Nodes added during the pass are not in the snapshot and are first processed next frame. An
  // earlier process() may have removed a node or moved it to another tree, hence the checks.
  for (const auto& node : nodes_in_order()) {
    Node* live = node.get();
    if (alive_in_tree(live) && live->tree() == this && live->is_processing()) live->process(delta);
  }
}

void Tree::call_deferred(std::function<void()> call) {
  deferred_.push_back({std::move(call), nullptr, false});
}

void Tree::call_deferred(const Ref<Node>& owner, std::function<void()> call) {
  deferred_.push_back({std::move(call), owner.life(), true});
}

void Tree::run_deferred() {
  // By index: a call may defer more, which run in this same pass.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    // A bound call with an empty owner is dropped like one whose node was freed; `bound` keeps
    // unbound calls, which have no owner either, from going the same way.
    if (deferred_[i].bound && !(deferred_[i].owner && deferred_[i].owner->node)) continue;
    // Moved out first: the call may append to deferred_, and a reallocation would destroy the
    // function while it runs.
    const auto call = std::move(deferred_[i].call);
    call();
  }
  deferred_.clear();
}

void Tree::queue_delete(Node* node) {
  delete_queue().emplace_back(node);
}

void Tree::free_queued() {
  // Taken whole, so nodes queued during removal land in a fresh queue that step() comes back for.
  // A node queued twice is freed by the first entry, and the second Ref yields null.
  auto queue = std::move(delete_queue());
  delete_queue().clear();
  for (const auto& ref : queue) {
    Node* node = ref.get();
    // Freed with an ancestor already, or owned by whoever holds a parentless node.
    if (!node || !node->parent()) continue;
    node->parent()->remove_child(node);
  }
}

void Tree::start(Node* owner, Task task) {
  Task::Handle handle = task.release();
  if (!handle) return;
  auto& promise = handle.promise();
  promise.outermost = handle;
  promise.bound = owner != nullptr;
  if (owner) promise.owner = node_life(owner);
  resume(handle, handle);
}

// `handle` may be a coroutine awaited inside `outermost`; the outermost one tells whether the
// whole task has finished and can be destroyed.
void Tree::resume(std::coroutine_handle<> handle, Task::Handle outermost) {
  handle.resume();
  if (outermost.done()) outermost.destroy();
}

void Tree::destroy_chain(Task::Handle waiting) {
  waiting.promise().outermost.destroy();
}

Tree::Wait Tree::next_frame() {
  return frames(1);
}
Tree::Wait Tree::frames(int count) {
  return Wait{this, count < 1 ? 1 : count, 0.0, nullptr};
}
Tree::Wait Tree::seconds(double duration) {
  // The deadline is fixed when seconds() is called. At time 2.0, seconds(0.5) is due in the first
  // later frame whose time is at least 2.5.
  return Wait{this, 1, time_ + duration, nullptr};
}
Tree::Wait Tree::until(std::function<bool()> condition) {
  // First tested in the next frame, even if it already holds.
  return Wait{this, 1, 0.0, std::move(condition)};
}

// The frame target counts from the co_await: frames(3) awaited in frame 10 is due in frame 13.
void Tree::Wait::await_suspend(Task::Handle waiting) {
  tree->waits_.push_back(
      {waiting, tree->frame_count_ + static_cast<std::uint64_t>(frames), resume_at, std::move(condition)});
}

void Tree::resume_waits() {
  // Only those waiting now: a wait made while resuming is due in a later frame at the earliest.
  auto due = std::move(waits_);
  waits_.clear();
  for (PendingWait& wait : due) {
    const auto& promise = wait.waiting.promise();
    if (promise.owner_gone()) {
      destroy_chain(wait.waiting);
      continue;
    }
    const bool ready =
        frame_count_ >= wait.after_frame && time_ >= wait.resume_at && (!wait.condition || wait.condition());
    if (!ready) {
      waits_.push_back(std::move(wait));
      continue;
    }
    resume(wait.waiting, promise.outermost);
  }
}

void Tree::request_close() {
  // Told first, so it may switch auto-accept off or call quit() with its own code, which the
  // quit(0) below does not replace.
  if (Node* scene = scene_.get()) scene->close_request();
  if (auto_accept_quit_) quit(0);
}

void Tree::request_back() {
  if (Node* scene = scene_.get()) scene->back_request();
}

void Tree::quit(int exit_code) {
  if (quit_requested_) return;
  quit_requested_ = true;
  exit_code_ = exit_code;
}

Node* Tree::hit_control(glm::vec2 point) const {
  HitSearch search{point};
  search.visit(root_.get(), 0, 0, point);
  return search.best;
}

Node* Tree::deliver_to_controls(Node* target, InputEvent& event) {
  // Target and the controls above it up to its layer share one screen.
  Node* taker = nullptr;
  on_screen_of(*target, event, [&](InputEvent& e) { taker = deliver_on_screen(target, e); });
  return taker;
}

Node* Tree::deliver_on_screen(Node* target, InputEvent& event) {
  for (Node* node = target; node; node = node->parent()) {
    const MouseFilter filter = node->mouse_filter();
    if (filter != MouseFilter::Ignore) {
      // Tells afterwards whether gui_input() freed the node or took it out of the tree; the walk
      // then ends with no taker, so nothing captures the pointer.
      const Ref<Node> guard(node);
      node->gui_input(event);
      if (!alive_in_tree(guard.get())) return nullptr;
      if (event.handled) return node;
      if (filter == MouseFilter::Stop) {
        event.handled = true;
        return node;
      }
    }
    if (node->layer_order()) break;
  }
  return nullptr;
}

void Tree::deliver_captured(Node* owner, InputEvent& event) {
  if (alive_in_tree(owner) && owner->is_visible_in_tree()) deliver_to_controls(owner, event);
  // Marked even if the owner is gone or hidden, so the rest of the gesture reaches neither another
  // control nor unhandled_input().
  event.handled = true;
}

void Tree::update_hover(Node* control) {
  if (hovered_.get() == control) return;
  Node* previous = hovered_.get();
  hovered_ = control;
  hovered_since_ = time_;
  if (alive_in_tree(previous)) previous->mouse_exited();
  if (control) control->mouse_entered();
}

void Tree::route_touch(const TouchEvent& touch, InputEvent& event) {
  if (!touch.pressed) {
    const auto owner = finger_owner_.find(touch.finger);
    if (owner != finger_owner_.end()) deliver_captured(owner->second.get(), event);
    return;
  }
  if (Node* target = hit_control(touch.position)) {
    if (Node* taker = deliver_to_controls(target, event)) finger_owner_[touch.finger] = taker;
  }
}

void Tree::route_mouse_button(const MouseButtonEvent& button, InputEvent& event) {
  // Tests whether an owner was recorded, not whether it still lives: if the owner is freed, the
  // press stays captured until release_pointers_after() clears it. Further buttons pressed
  // meanwhile go to the same owner.
  if (mouse_owner_.life()) {
    deliver_captured(mouse_owner_.get(), event);
    return;
  }
  if (!button.pressed) return;
  if (Node* target = hit_control(button.position)) {
    if (Node* taker = deliver_to_controls(target, event)) mouse_owner_ = taker;
  }
}

void Tree::route_to_controls(InputEvent& event) {
  if (const auto* touch = event.as<TouchEvent>()) {
    route_touch(*touch, event);
  } else if (const auto* drag = event.as<TouchDragEvent>()) {
    if (const auto owner = finger_owner_.find(drag->finger); owner != finger_owner_.end()) {
      deliver_captured(owner->second.get(), event);
    }
  } else if (const auto* button = event.as<MouseButtonEvent>()) {
    route_mouse_button(*button, event);
  } else if (const auto* motion = event.as<MouseMotionEvent>()) {
    Node* under = hit_control(motion->position);
    update_hover(under);
    if (mouse_owner_.life()) {
      deliver_captured(mouse_owner_.get(), event);
    } else if (under) {
      deliver_to_controls(under, event);
    }
  } else if (const auto* wheel = event.as<MouseWheelEvent>()) {
    if (Node* under = hit_control(wheel->position)) deliver_to_controls(under, event);
  } else if (Node* focused = focus_.get(); alive_in_tree(focused) && focused->is_visible_in_tree()) {
    focused->gui_input(event);
  }
}

void Tree::track_pointers_before(const InputEvent& event) {
  if (const auto* touch = event.as<TouchEvent>()) {
    if (touch->pressed) {
      touches_[touch->finger] = touch->position;
    } else {
      touches_.erase(touch->finger);
    }
  } else if (const auto* drag = event.as<TouchDragEvent>()) {
    if (touches_.contains(drag->finger)) touches_[drag->finger] = drag->position;
  } else if (const auto* button = event.as<MouseButtonEvent>(); button && button->pressed) {
    mouse_buttons_held_ |= 1u << static_cast<unsigned>(button->button);
  }
}

// Has to run after routing, so that the release itself still finds the control that took the
// press.
void Tree::release_pointers_after(const InputEvent& event) {
  if (const auto* touch = event.as<TouchEvent>(); touch && !touch->pressed) {
    finger_owner_.erase(touch->finger);
  } else if (const auto* button = event.as<MouseButtonEvent>(); button && !button->pressed) {
    mouse_buttons_held_ &= ~(1u << static_cast<unsigned>(button->button));
    // The capture lasts until the last button is up: with values 0 and 2 held the mask is 5, and
    // releasing 0 leaves 4, so the owner stays.
    if (mouse_buttons_held_ == 0) mouse_owner_.reset();
  }
}

void Tree::handle_input(InputEvent event) {
  // A release clears its finger or button from every table whoever takes the event.
  track_pointers_before(event);

  // Each node sees pointer positions in the units of its screen.
  const auto nodes = nodes_in_order();
  for (auto it = nodes.rbegin(); it != nodes.rend() && !event.handled; ++it) {
    if (Node* node = it->get(); alive_in_tree(node)) {
      on_screen_of(*node, event, [node](InputEvent& e) { node->input(e); });
    }
  }
  if (!event.handled) route_to_controls(event);
  // The same snapshot serves again, so nodes added while the event was being handled do not see
  // it.
  for (auto it = nodes.rbegin(); it != nodes.rend() && !event.handled; ++it) {
    if (Node* node = it->get(); alive_in_tree(node)) {
      on_screen_of(*node, event, [node](InputEvent& e) { node->unhandled_input(e); });
    }
  }
  release_pointers_after(event);
}

}  // namespace quarn
