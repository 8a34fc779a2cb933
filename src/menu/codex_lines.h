#pragma once

#include <string>

namespace quarn {

struct UnitType;

// The codex's line of a unit type: name, category, cost, copies, health, armour, speed, vision and the
// weapon text. Every number but the speed is cut to a whole number, not rounded.
std::string codex_unit_line(const UnitType& type);
// "无武装（侦察）" without a main weapon; else the main weapon's figures and the secondary's name.
std::string codex_weapon_text(const UnitType& type);

}  // namespace quarn
