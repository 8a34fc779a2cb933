#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/color.h"

namespace quarn {

// The look of a rounded box: fill, border, corner radius, drop shadow, and the margins that keep a
// control's content inside it.
struct StyleBox {
  Color bg_color{0.0f, 0.0f, 0.0f, 0.0f};
  bool draw_center = true;
  Color border_color{0.0f, 0.0f, 0.0f, 0.0f};
  float border_width = 0.0f;
  float corner_radius = 0.0f;
  Color shadow_color{0.0f, 0.0f, 0.0f, 0.0f};
  float shadow_size = 0.0f;
  glm::vec2 shadow_offset{0.0f, 0.0f};
  float margin_left = 0.0f;
  float margin_top = 0.0f;
  float margin_right = 0.0f;
  float margin_bottom = 0.0f;

  StyleBox& set_margins(float horizontal, float vertical) {
    margin_left = margin_right = horizontal;
    margin_top = margin_bottom = vertical;
    return *this;
  }
  glm::vec2 margin_size() const { return {margin_left + margin_right, margin_top + margin_bottom}; }
  bool operator==(const StyleBox&) const = default;
};

}  // namespace quarn
