#pragma once

#include "platform/ui/color.h"
#include "shell/ui_motion.h"

namespace quarn {

// The battle screens' colours beside the interface gold (C_GOLD, C_GOLD_DIM, C_GOLD_BRIGHT). Every
// colour with a meaning comes from this set.
inline constexpr Color C_BG{0.031f, 0.035f, 0.043f, 0.84f};                          // panel background
inline constexpr Color C_TEXT{0xe8 / 255.0f, 0xe6 / 255.0f, 0xdf / 255.0f, 1.0f};    // text, labels
inline constexpr Color C_DIM{0x8b / 255.0f, 0x87 / 255.0f, 0x78 / 255.0f, 1.0f};     // help lines
inline constexpr Color C_ALLY{0x66 / 255.0f, 0xff / 255.0f, 0x88 / 255.0f, 1.0f};    // own side, good
inline constexpr Color C_ENEMY{0xff / 255.0f, 0x5a / 255.0f, 0x5a / 255.0f, 1.0f};   // enemy, danger
inline constexpr Color C_BLUE{0x3a / 255.0f, 0x86 / 255.0f, 0xe0 / 255.0f, 1.0f};    // team 0 markers
inline constexpr Color C_YELLOW{0xe0 / 255.0f, 0xb4 / 255.0f, 0x32 / 255.0f, 1.0f};  // team 2 markers
inline constexpr Color C_RED{0xe0 / 255.0f, 0x4a / 255.0f, 0x32 / 255.0f, 1.0f};     // team 1, enemy air

}  // namespace quarn
