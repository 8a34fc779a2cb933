/*
 * Implements the base of the interface's controls: placement, transforms, focus and cached
 * drawing. Layout works from the parent down: a rectangle comes from anchors and offsets or from a
 * container, and it is raised to the minimum size when anchors place it. Placement ends in
 * set_rect(), which asks for a redraw only when the size changes. Painting replays a recording
 * made by draw() until another redraw is queued.
 */
#include "platform/ui/control.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"

namespace quarn {

namespace {

struct PresetAnchors {
  float left, top, right, bottom;
};

PresetAnchors anchors_of(AnchorPreset preset) {
  switch (preset) {
    case AnchorPreset::top_left:
      return {0, 0, 0, 0};
    case AnchorPreset::top_right:
      return {1, 0, 1, 0};
    case AnchorPreset::bottom_left:
      return {0, 1, 0, 1};
    case AnchorPreset::bottom_right:
      return {1, 1, 1, 1};
    case AnchorPreset::center_left:
      return {0, 0.5f, 0, 0.5f};
    case AnchorPreset::center_top:
      return {0.5f, 0, 0.5f, 0};
    case AnchorPreset::center_right:
      return {1, 0.5f, 1, 0.5f};
    case AnchorPreset::center_bottom:
      return {0.5f, 1, 0.5f, 1};
    case AnchorPreset::center:
      return {0.5f, 0.5f, 0.5f, 0.5f};
    case AnchorPreset::left_wide:
      return {0, 0, 0, 1};
    case AnchorPreset::top_wide:
      return {0, 0, 1, 0};
    case AnchorPreset::right_wide:
      return {1, 0, 1, 1};
    case AnchorPreset::bottom_wide:
      return {0, 1, 1, 1};
    case AnchorPreset::full_rect:
      return {0, 0, 1, 1};
  }
  return {0, 0, 0, 0};
}

// Offsets along one axis that place `size` at anchors (a0, a1) with `margin` from anchored edges.
void preset_axis(float a0, float a1, float size, float margin, float& off0, float& off1) {
  // Equal anchors pin the control to a point, while different ones stretch it. For size 50 and
  // margin 10, an anchor of 1 gives offsets -60 and -10, so in a parent 200 wide it spans 140 to
  // 190. A point between the edges centres the control and ignores the margin.
  if (a0 == a1) {
    if (a0 == 0.0f) {
      off0 = margin;
      off1 = margin + size;
    } else if (a0 == 1.0f) {
      off0 = -margin - size;
      off1 = -margin;
    } else {
      off0 = -size * 0.5f;
      off1 = size * 0.5f;
    }
  } else {
    off0 = margin;
    off1 = -margin;
  }
}

}  // namespace

Control* as_control(Node* node) {
  return dynamic_cast<Control*>(node);
}

Control::Control(std::string name) : Node(std::move(name)) {}

void Control::set_anchors_preset(AnchorPreset preset) {
  const PresetAnchors a = anchors_of(preset);
  anchors_ = {a.left, a.top, a.right, a.bottom};
  offsets_ = {0.0f, 0.0f, 0.0f, 0.0f};
}

void Control::set_anchors_and_offsets_preset(AnchorPreset preset, float margin) {
  const PresetAnchors a = anchors_of(preset);
  anchors_ = {a.left, a.top, a.right, a.bottom};
  // The size from the last layout counts too, so a control already larger than its minimum keeps
  // its extent at point anchors.
  const glm::vec2 size = glm::max(minimum_size(), rect_.size);
  preset_axis(a.left, a.right, size.x, margin, offsets_[0], offsets_[2]);
  preset_axis(a.top, a.bottom, size.y, margin, offsets_[1], offsets_[3]);
}

void Control::set_position(glm::vec2 position) {
  // Shifting all four offsets by the same amount keeps the size, and the next anchor layout
  // arrives at the same place. The rectangle is also updated at once, without waiting for that
  // layout.
  const glm::vec2 delta = position - rect_.position;
  offsets_[0] += delta.x;
  offsets_[2] += delta.x;
  offsets_[1] += delta.y;
  offsets_[3] += delta.y;
  set_rect({position, rect_.size});
}

void Control::set_size(glm::vec2 size) {
  // Only the right and bottom offsets change, so the top left corner stays: going from 100 to 130
  // wide adds 30 to the right offset.
  offsets_[2] += size.x - rect_.size.x;
  offsets_[3] += size.y - rect_.size.y;
  set_rect({rect_.position, size});
}

void Control::set_rect(const Rect2& rect) {
  const bool size_changed = rect.size != rect_.size;
  // Stored before the signal goes out, so handlers of `resized` read the new size.
  rect_ = rect;
  if (size_changed) {
    queue_redraw();
    resized.emit();
  }
}

namespace {
// The layout pass under way (0: none).
std::uint64_t layout_pass = 0;
std::uint64_t last_layout_pass = 0;
}  // namespace

void Control::begin_layout_pass() {
  // A fresh number for each pass makes every cached minimum from earlier passes stale without
  // visiting the controls.
  layout_pass = ++last_layout_pass;
}

void Control::end_layout_pass() {
  layout_pass = 0;
}

glm::vec2 Control::minimum_size() const {
  // The cache counts only while a pass runs, so outside one the size is always computed afresh.
  // During a pass, a change to the minimum after the first call is not seen until the next pass.
  if (layout_pass != 0 && minimum_pass_ == layout_pass) return minimum_cache_;
  const glm::vec2 size = glm::max(custom_minimum_size_, content_minimum_size());
  if (layout_pass != 0) {
    minimum_cache_ = size;
    minimum_pass_ = layout_pass;
  }
  return size;
}

Transform2D Control::local_transform() const {
  // Applied from right to left: the pivot moves to the origin, the scale acts, then pivot and
  // position are added back. With position 100, pivot 50 and scale 2, local x 0 lands at 50, while
  // the pivot itself stays at 150.
  Transform2D t = Transform2D::translation(rect_.position + pivot_);
  t = t * Transform2D::scaling(scale_);
  return t * Transform2D::translation(-pivot_);
}

Transform2D Control::global_transform() const {
  Transform2D t = local_transform();
  // A scaled layer starts a screen: what lies above it does not move its controls.
  for (Node* p = parent(); p && !CanvasLayer::as_scaled(*p); p = p->parent()) {
    // Ancestors that are not controls add no transform; each control's is put in front, as it acts
    // after those below it.
    if (const Control* c = dynamic_cast<const Control*>(p)) t = c->local_transform() * t;
  }
  return t;
}

Transform2D Control::window_transform() const {
  const CanvasLayer* screen = CanvasLayer::screen_of(*this);
  return screen ? screen->screen_to_window() * global_transform() : global_transform();
}

Rect2 Control::global_rect() const {
  return global_transform().bounding_box(rect_.size);
}

Rect2 Control::window_rect() const {
  return window_transform().bounding_box(rect_.size);
}

void Control::move_to_front() {
  Node* p = parent();
  if (!p || p->children().back().get() == this) return;
  // `self` holds the node between removal and adding; as the last child it then draws above its
  // siblings.
  auto self = p->remove_child(this);
  p->add_child(std::move(self));
}

glm::vec2 Control::to_local(glm::vec2 screen_point) const {
  return global_transform().inverse().apply(screen_point);
}

bool Control::has_point(glm::vec2 screen_point) const {
  if (!is_visible_in_tree()) return false;
  const glm::vec2 p = to_local(screen_point);
  // The right and bottom edges are excluded, so two controls that share an edge do not both claim
  // a point on it.
  return p.x >= 0.0f && p.y >= 0.0f && p.x < rect_.size.x && p.y < rect_.size.y;
}

void Control::grab_focus() {
  Tree* t = tree();
  if (!t || t->focus() == this) return;
  Control* previous = as_control(t->focus());
  // The tree changes first, so has_focus() gives the new answer when either control is notified;
  // the loser hears before the winner.
  t->set_focus(this);
  if (previous) {
    previous->focus_changed();
    previous->focus_exited.emit();
  }
  focus_changed();
  focus_entered.emit();
}

void Control::release_focus() {
  // Doing nothing without focus lets hiding and leaving the tree call this unconditionally. It
  // also ensures that tree() is not null below.
  if (!has_focus()) return;
  tree()->set_focus(nullptr);
  focus_changed();
  focus_exited.emit();
}

bool Control::has_focus() const {
  return tree() && tree()->focus() == this;
}

void Control::draw(Canvas&) {}

void Control::paint(Canvas& canvas) {
  if (redraw_pending_) {
    recording_.clear();
    draw(recording_);
    // Cleared after draw(), so a queue_redraw() made from inside draw() does not cause another
    // recording.
    redraw_pending_ = false;
  }
  recording_.replay(canvas);
}

void Control::place_by_anchors(glm::vec2 parent_size) {
  const float left = anchors_[0] * parent_size.x + offsets_[0];
  const float top = anchors_[1] * parent_size.y + offsets_[1];
  const float right = anchors_[2] * parent_size.x + offsets_[2];
  const float bottom = anchors_[3] * parent_size.y + offsets_[3];
  // Growth to the minimum goes right and down from the top left corner: edges at 75 and 125 with a
  // minimum of 60 give 75 to 135.
  set_rect({{left, top}, glm::max(glm::vec2(right - left, bottom - top), minimum_size())});
}

void Control::arrange_children() {
  for (Control* child : layout_children()) child->place_by_anchors(rect_.size);
}

void Control::fit_child_in(Control& child, const Rect2& cell) {
  const glm::vec2 min = child.minimum_size();
  Rect2 placed = cell;
  const SizeAlign aligns[2] = {child.size_flags_horizontal.align, child.size_flags_vertical.align};
  for (int axis = 0; axis < 2; ++axis) {
    const float room = cell.size[axis];
    const float want = std::min(min[axis], room);
    switch (aligns[axis]) {
      case SizeAlign::fill:
        // Fill may spill out of the cell to keep the minimum, while the other alignments shrink to
        // fit: with room 40 and minimum 60, fill gives 60 and the others 40.
        placed.size[axis] = std::max(room, min[axis]);
        break;
      case SizeAlign::begin:
        placed.size[axis] = want;
        break;
      case SizeAlign::center:
        placed.size[axis] = want;
        placed.position[axis] = cell.position[axis] + std::floor((room - want) * 0.5f);
        break;
      case SizeAlign::end:
        placed.size[axis] = want;
        placed.position[axis] = cell.position[axis] + room - want;
        break;
    }
  }
  child.set_rect(placed);
}

std::vector<Control*> Control::layout_children() const {
  std::vector<Control*> out;
  for (const auto& child : children()) {
    Control* c = as_control(child.get());
    if (c && c->visible()) out.push_back(c);
  }
  return out;
}

void Control::visibility_changed() {
  // This also covers a control hidden through an ancestor, so keys do not go on reaching something
  // unseen.
  if (!is_visible_in_tree()) release_focus();
  visibility_changed_signal.emit();
}

void Control::exit_tree() {
  release_focus();
}

}  // namespace quarn
