/*
 * Turns wheel steps and left-button drags into one vertical offset and places the first layout
 * child at minus that offset. Input changes the offset and requests a redraw, while layout limits
 * it again to what the content currently allows. A drag goes from a remembered press, through a
 * movement threshold, to a release that clears both.
 */
#include "platform/ui/scroll.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/ui/button.h"

namespace quarn {

namespace {

// Recurses through the whole subtree, since buttons can sit at any depth inside the content.
void cancel_presses(Node& node) {
  for (const auto& child : node.children()) {
    if (auto* button = dynamic_cast<Button*>(child.get())) button->cancel_press();
    cancel_presses(*child);
  }
}

}  // namespace

Scroll::Scroll(std::string name) : Control(std::move(name)) {
  set_clip_contents(true);
  set_mouse_filter(MouseFilter::Pass);
}

Control* Scroll::content() const {
  const auto children = layout_children();
  return children.empty() ? nullptr : children.front();
}

void Scroll::set_scroll(float offset) {
  offset_ = std::max(offset, 0.0f);
  queue_redraw();
}

float Scroll::max_scroll() const {
  const Control* c = content();
  if (!c) return 0.0f;
  return std::max(c->minimum_size().y - size().y, 0.0f);
}

glm::vec2 Scroll::content_minimum_size() const {
  const Control* c = content();
  // Only the width is passed on, as content is never scrolled sideways; the height may shrink to 0
  // because overflow scrolls.
  return {c ? c->minimum_size().x : 0.0f, 0.0f};
}

void Scroll::arrange_children() {
  Control* c = content();
  if (!c) return;
  offset_ = std::clamp(offset_, 0.0f, max_scroll());
  c->set_rect({{0.0f, -offset_}, {size().x, std::max(c->minimum_size().y, size().y)}});
}

void Scroll::draw(Canvas& canvas) {
  // A thin position bar while the content overflows.
  const float range = max_scroll();
  if (range <= 0.0f || size().y <= 0.0f) return;
  // With height 200 and range 300, visible is 0.4 and the bar 80 long; offset 150 puts its top at
  // 60. The 16 pixel floor applies to very long content.
  const float visible = size().y / (size().y + range);
  const float bar = std::max(size().y * visible, 16.0f);
  const float top = (size().y - bar) * (offset_ / range);
  canvas.draw_rect({{size().x - 4.0f, top}, {3.0f, bar}}, {1.0f, 1.0f, 1.0f, 0.25f});
}

void Scroll::input(InputEvent& event) {
  // Watched before the controls, so the wheel and a drag over the buttons inside still scroll; the
  // innermost scroll area sees it first.
  if (const MouseWheelEvent* wheel = event.as<MouseWheelEvent>()) {
    if (!has_point(wheel->position)) return;
    const float before = offset_;
    offset_ = std::clamp(offset_ - wheel->steps * kWheelStep, 0.0f, max_scroll());
    // At either end of the range the offset stays put and the event is left unhandled, so an
    // enclosing scroll area can still use it.
    if (offset_ != before) {
      event.handled = true;
      queue_redraw();
    }
    return;
  }
  if (const MouseButtonEvent* mouse = event.as<MouseButtonEvent>()) {
    if (mouse->button != MouseButton::Left) return;
    if (mouse->pressed) {
      if (has_point(mouse->position)) {
        press_at_ = mouse->position;
        press_offset_ = offset_;
      }
    } else {
      // A release ends the drag wherever the pointer is, even outside the area.
      press_at_.reset();
      dragging_ = false;
    }
    return;
  }
  const MouseMotionEvent* motion = event.as<MouseMotionEvent>();
  if (!motion || !press_at_ || !motion->left_held) return;
  const float dy = motion->position.y - press_at_->y;
  if (!dragging_ && std::abs(dy) >= kDragThreshold && max_scroll() > 0.0f) {
    dragging_ = true;
    cancel_presses(*this);
  }
  if (dragging_) {
    // Measured from the press, not from the previous motion, so clamping does not accumulate:
    // pressed at offset 100 and moved 30 up gives 130.
    offset_ = std::clamp(press_offset_ - dy, 0.0f, max_scroll());
    event.handled = true;
    queue_redraw();
  }
}

}  // namespace quarn
