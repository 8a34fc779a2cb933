#pragma once

#include "platform/ui/color.h"
#include "shell/boot_palette.h"
#include "shell/ui_motion.h"

namespace quarn {

// The battle screens' colours beside the interface gold (C_GOLD, C_GOLD_DIM, C_GOLD_BRIGHT) and the
// boot screens' text colours (C_TEXT, C_DIM). Every colour with a meaning comes from this set.
inline constexpr Color C_BG{0.031f, 0.035f, 0.043f, 0.84f};                          // panel background
inline constexpr Color C_ALLY{0x66 / 255.0f, 0xff / 255.0f, 0x88 / 255.0f, 1.0f};    // own side, good
inline constexpr Color C_ENEMY{0xff / 255.0f, 0x5a / 255.0f, 0x5a / 255.0f, 1.0f};   // enemy, danger
inline constexpr Color C_BLUE{0x3a / 255.0f, 0x86 / 255.0f, 0xe0 / 255.0f, 1.0f};    // team 0 markers
inline constexpr Color C_YELLOW{0xe0 / 255.0f, 0xb4 / 255.0f, 0x32 / 255.0f, 1.0f};  // team 2 markers
inline constexpr Color C_RED{0xe0 / 255.0f, 0x4a / 255.0f, 0x32 / 255.0f, 1.0f};     // team 1, enemy air

}  // namespace quarn
