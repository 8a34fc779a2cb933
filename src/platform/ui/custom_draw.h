#pragma once

#include <functional>

#include "platform/input_event.h"
#include "platform/ui/control.h"

namespace quarn {

// A control whose picture comes from a callback, recorded on each redraw request; pointer events that
// reach it go to `on_input` when set.
class CustomDraw : public Control {
 public:
  explicit CustomDraw(std::string name = {}) : Control(std::move(name)) {}

  std::function<void(Canvas&)> on_draw;
  std::function<void(InputEvent&)> on_input;
  void draw(Canvas& canvas) override {
    if (on_draw) on_draw(canvas);
  }
  void gui_input(InputEvent& event) override {
    if (on_input) on_input(event);
  }
};

}  // namespace quarn
