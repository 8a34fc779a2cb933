#pragma once

#include "platform/ui/button.h"

namespace quarn {

// A list row's button: as wide as its list, whatever its text; the list's clip cuts a longer text off
// at the panel's edge.
class RowButton : public Button {
 public:
  using Button::Button;

  glm::vec2 content_minimum_size() const override {
    return {look().normal.margin_size().x, Button::content_minimum_size().y};
  }
};

}  // namespace quarn
