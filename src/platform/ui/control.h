#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

#include "platform/node.h"
#include "platform/signal.h"
#include "platform/ui/canvas.h"
#include "platform/ui/color.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/rect2.h"
#include "platform/ui/transform2d.h"

namespace quarn {

enum class Side { left = 0, top = 1, right = 2, bottom = 3 };

enum class AnchorPreset {
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  center_left,
  center_top,
  center_right,
  center_bottom,
  center,
  left_wide,
  top_wide,
  right_wide,
  bottom_wide,
  full_rect,
};

// How a container places a child along one axis: fill the cell, or keep the child's minimum size at
// the cell's start, centre or end. `expand` asks for a share of the space left over.
enum class SizeAlign { fill, begin, center, end };
struct SizeFlags {
  SizeAlign align = SizeAlign::fill;
  bool expand = false;
};

// A rectangle of the interface. Outside a container its rectangle follows its anchors (fractions of
// the parent's size) plus offsets; inside one the container places it. It is never smaller than its
// minimum size. Scale and pivot act on drawing and hit tests, not on layout; modulate multiplies the
// colours of the control and of its children. Hidden controls take no input and no space in
// containers. Sizes, positions and pointer points are in units of the control's screen: its scaled
// canvas layer's units, else window pixels.
class Control : public Node {
 public:
  explicit Control(std::string name = {});

  // Anchors and offsets.
  void set_anchor(Side side, float value) { anchors_[static_cast<int>(side)] = value; }
  float anchor(Side side) const { return anchors_[static_cast<int>(side)]; }
  void set_offset(Side side, float value) { offsets_[static_cast<int>(side)] = value; }
  float offset(Side side) const { return offsets_[static_cast<int>(side)]; }
  void set_anchors(float left, float top, float right, float bottom) {
    anchors_ = {left, top, right, bottom};
  }
  void set_offsets(float left, float top, float right, float bottom) {
    offsets_ = {left, top, right, bottom};
  }
  std::array<float, 4> offsets() const { return offsets_; }
  void set_offsets(const std::array<float, 4>& offsets) { offsets_ = offsets; }
  // Anchors of the preset with all offsets 0 (the control takes its minimum size from the anchor point).
  void set_anchors_preset(AnchorPreset preset);
  // The preset's anchors, with offsets that place the control's current minimum size there, `margin`
  // pixels in from the parent's edges it is anchored to.
  void set_anchors_and_offsets_preset(AnchorPreset preset, float margin = 0.0f);
  // Moves or sizes the control by changing its offsets (the anchors stay).
  void set_position(glm::vec2 position);
  void set_size(glm::vec2 size);

  // The rectangle from the last layout, in the parent's space.
  glm::vec2 position() const { return rect_.position; }
  glm::vec2 size() const { return rect_.size; }
  Rect2 rect() const { return rect_; }
  // Used by containers and the layout pass.
  void set_rect(const Rect2& rect);
  // Sets the rectangle from the anchors and offsets within a parent of that size.
  void place_by_anchors(glm::vec2 parent_size);

  // Minimum size: the larger of the custom minimum and what the content needs.
  void set_custom_minimum_size(glm::vec2 size) { custom_minimum_size_ = size; }
  glm::vec2 custom_minimum_size() const { return custom_minimum_size_; }
  glm::vec2 minimum_size() const;
  virtual glm::vec2 content_minimum_size() const { return {0.0f, 0.0f}; }
  // Within one layout pass each control's minimum size is worked out once.
  static void begin_layout_pass();
  static void end_layout_pass();

  SizeFlags size_flags_horizontal;
  SizeFlags size_flags_vertical;

  // Drawing transform and colour.
  void set_pivot(glm::vec2 pivot) { pivot_ = pivot; }
  glm::vec2 pivot() const { return pivot_; }
  void set_scale(glm::vec2 scale) { scale_ = scale; }
  glm::vec2 scale() const { return scale_; }
  void set_modulate(Color color) { modulate_ = color; }
  Color modulate() const { return modulate_; }
  void set_blend(CanvasBlend blend) { blend_ = blend; }
  CanvasBlend blend() const { return blend_; }
  // Children are drawn and hit only inside this control.
  void set_clip_contents(bool on) { clip_contents_ = on; }
  bool clip_contents() const { return clip_contents_; }
  // The parent's transform, then position, then scale about the pivot.
  Transform2D local_transform() const;
  // From the control's own units to its screen's, and to window pixels.
  Transform2D global_transform() const;
  Transform2D window_transform() const;
  // The bounding box of the control (its corners through the global transform) on its screen, and
  // in window pixels.
  Rect2 global_rect() const;
  Rect2 window_rect() const;
  // Draws above its siblings and their subtrees.
  void move_to_front();

  // Input.
  void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
  MouseFilter mouse_filter() const override { return mouse_filter_; }
  bool has_point(glm::vec2 screen_point) const override;
  bool clips_children() const override { return clip_contents_; }
  void set_z_index(int z) { z_index_ = z; }
  int z_index() const override { return z_index_; }
  // The point of the screen in this control's own units.
  glm::vec2 to_local(glm::vec2 screen_point) const;

  // The text a Tooltip shows while the mouse rests on the control; empty for none.
  void set_tooltip(std::string text) { tooltip_ = std::move(text); }
  const std::string& tooltip() const { return tooltip_; }

  // Keyboard focus: the tree gives keys and typed text to the focused control.
  void grab_focus();
  void release_focus();
  bool has_focus() const;

  // Drawing: draw() is recorded once and replayed every frame until queue_redraw().
  virtual void draw(Canvas& canvas);
  void queue_redraw() { redraw_pending_ = true; }
  // Records draw() if needed and replays it.
  void paint(Canvas& canvas);
  // Called before a layout of the children; containers place them here.
  virtual void arrange_children();

  Signal<> resized;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> visibility_changed_signal;

  void visibility_changed() override;
  void exit_tree() override;

 protected:
  // Lays a child out inside `cell` by its size flags and minimum size.
  static void fit_child_in(Control& child, const Rect2& cell);
  // The Control children that take part in layout (visible ones).
  std::vector<Control*> layout_children() const;
  virtual void focus_changed() {}

 private:
  std::array<float, 4> anchors_{0.0f, 0.0f, 0.0f, 0.0f};
  std::array<float, 4> offsets_{0.0f, 0.0f, 0.0f, 0.0f};
  Rect2 rect_;
  glm::vec2 custom_minimum_size_{0.0f};
  glm::vec2 pivot_{0.0f};
  glm::vec2 scale_{1.0f};
  Color modulate_;
  CanvasBlend blend_ = CanvasBlend::mix;
  bool clip_contents_ = false;
  MouseFilter mouse_filter_ = MouseFilter::Stop;
  int z_index_ = 0;
  std::string tooltip_;
  bool redraw_pending_ = true;
  RecordingCanvas recording_;
  mutable glm::vec2 minimum_cache_{0.0f};
  mutable std::uint64_t minimum_pass_ = 0;
};

// The control that is `node`, else nothing.
Control* as_control(Node* node);

}  // namespace quarn
