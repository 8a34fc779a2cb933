/*
 * Converts between pointer positions and a clamped, snapped value. Value changes pass through one
 * function that reports whether anything changed, and only set_value turns that into a signal. A
 * left press starts a drag, motion moves the value while it lasts, and a release or being hidden
 * ends it.
 */
#include "platform/ui/h_slider.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {
constexpr float kTrackHeight = 6.0f;
}

HSlider::HSlider(std::string name) : Control(std::move(name)) {
  track_.bg_color = {0.1f, 0.1f, 0.12f, 0.9f};
  track_.corner_radius = 3.0f;
  fill_ = track_;
  fill_.bg_color = {0.8f, 0.8f, 0.85f, 1.0f};
}

void HSlider::set_range(double min, double max, double step) {
  min_ = min;
  max_ = std::max(max, min);
  step_ = std::max(step, 0.0);
  // Refits the current value to the new range without emitting value_changed.
  apply(value_);
}

bool HSlider::apply(double value) {
  // NaN would pass through the clamp, so non-finite input is refused and the old value stays.
  if (!std::isfinite(value)) return false;
  value = std::clamp(value, min_, max_);
  // Steps count from min_, and the second clamp catches a step past max_: with 0 to 10 in steps of
  // 4, 9 becomes 8, while 10 rounds up to 12 and is cut back to 10.
  if (step_ > 0.0) value = std::clamp(min_ + std::round((value - min_) / step_) * step_, min_, max_);
  if (value == value_) return false;
  value_ = value;
  queue_redraw();
  return true;
}

void HSlider::set_value(double value) {
  if (apply(value)) value_changed.emit(value_);
}

void HSlider::set_value_no_signal(double value) {
  apply(value);
}

void HSlider::set_looks(const StyleBox& track, const StyleBox& fill, Color thumb, float thumb_radius) {
  track_ = track;
  fill_ = fill;
  thumb_color_ = thumb;
  thumb_radius_ = thumb_radius;
  queue_redraw();
}

glm::vec2 HSlider::thumb_position() const {
  const double span = max_ - min_;
  const float t = span > 0.0 ? static_cast<float>((value_ - min_) / span) : 0.0f;
  // The centre stays one radius inside each end: at width 116 and radius 8, the middle value sits
  // at 8 + 100 * 0.5 = 58.
  const float usable = std::max(size().x - 2.0f * thumb_radius_, 0.0f);
  return {thumb_radius_ + usable * t, size().y * 0.5f};
}

double HSlider::value_at(float local_x) const {
  // The floor of 1 avoids a division by zero on a slider narrower than its thumb.
  const float usable = std::max(size().x - 2.0f * thumb_radius_, 1.0f);
  const double t = std::clamp((local_x - thumb_radius_) / usable, 0.0f, 1.0f);
  return min_ + (max_ - min_) * t;
}

glm::vec2 HSlider::content_minimum_size() const {
  return {4.0f * thumb_radius_, 2.0f * thumb_radius_ + 4.0f};
}

void HSlider::draw(Canvas& canvas) {
  const float y = std::floor((size().y - kTrackHeight) * 0.5f);
  canvas.draw_style_box(track_, {{0.0f, y}, {size().x, kTrackHeight}});
  const glm::vec2 thumb = thumb_position();
  if (thumb.x > 0.0f) canvas.draw_style_box(fill_, {{0.0f, y}, {thumb.x, kTrackHeight}});
  canvas.draw_circle(thumb, thumb_radius_, thumb_color_);
}

void HSlider::gui_input(InputEvent& event) {
  // Motion and the release reach the slider that took the press (the tree captures the pointer).
  if (const MouseMotionEvent* motion = event.as<MouseMotionEvent>()) {
    if (!dragging_) return;
    set_value(value_at(to_local(motion->position).x));
    event.handled = true;
    return;
  }
  const MouseButtonEvent* mouse = event.as<MouseButtonEvent>();
  if (!mouse || mouse->button != MouseButton::Left) return;
  event.handled = true;
  if (mouse->pressed) {
    dragging_ = true;
    // Emitted before the value moves, so a listener can still read the value from before the drag.
    drag_started.emit();
    set_value(value_at(to_local(mouse->position).x));
  } else if (dragging_) {
    dragging_ = false;
    drag_ended.emit();
  }
}

void HSlider::visibility_changed() {
  Control::visibility_changed();
  // A hidden slider gets no release: its drag ends here.
  if (dragging_ && !is_visible_in_tree()) {
    dragging_ = false;
    drag_ended.emit();
  }
}

}  // namespace quarn
