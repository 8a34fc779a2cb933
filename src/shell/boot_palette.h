#pragma once

#include "platform/ui/color.h"
#include "platform/ui/style_box.h"
#include "shell/ui_motion.h"

namespace quarn {

// The interface's text colours beside its gold (C_GOLD, C_GOLD_DIM, C_GOLD_BRIGHT).
inline constexpr Color C_TEXT{0xe8 / 255.0f, 0xe6 / 255.0f, 0xdf / 255.0f, 1.0f};
inline constexpr Color C_DIM{0x8b / 255.0f, 0x87 / 255.0f, 0x78 / 255.0f, 1.0f};

// A rounded box with a border, as every screen's buttons, panels, pills and cards use it.
inline StyleBox boot_box(Color fill, Color border, float border_width, float radius, float margin_x,
                         float margin_y) {
  StyleBox style;
  style.bg_color = fill;
  style.border_color = border;
  style.border_width = border_width;
  style.corner_radius = radius;
  style.set_margins(margin_x, margin_y);
  return style;
}

}  // namespace quarn
