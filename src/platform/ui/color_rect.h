/*
 * Fills its whole rectangle with one colour, in its own units from (0, 0).
 */
#pragma once

#include "platform/ui/control.h"

namespace quarn {

// A rectangle of one colour.
class ColorRect : public Control {
 public:
  explicit ColorRect(Color color = {}, std::string name = {}) : Control(std::move(name)), color_(color) {}

  void set_color(Color color) {
    color_ = color;
    // Drawing is recorded, so without this the old colour would keep being replayed.
    queue_redraw();
  }
  Color color() const { return color_; }
  void draw(Canvas& canvas) override { canvas.draw_rect({{0.0f, 0.0f}, size()}, color_); }

 private:
  Color color_;
};

}  // namespace quarn
