#pragma once

#include <functional>

#include "platform/ui/control.h"

namespace quarn {

// A control whose picture comes from a callback, recorded on each redraw request.
class CustomDraw : public Control {
 public:
  explicit CustomDraw(std::string name = {}) : Control(std::move(name)) {}

  std::function<void(Canvas&)> on_draw;
  void draw(Canvas& canvas) override {
    if (on_draw) on_draw(canvas);
  }
};

}  // namespace quarn
