#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace quarn {

// One unit ability: its shown name and cooldown.
struct AbilityDef {
  std::string_view key;
  std::string_view name;
  double cd;  // s
};

inline constexpr std::array<AbilityDef, 4> ABIL{{
    {"smoke", "烟幕", 35},
    {"mark", "标记", 40},
    {"burst", "齐射", 45},
    {"harden", "规避", 50},
}};

// The abilities of a unit kind, in button order.
struct AbilitiesOfKind {
  std::string_view kind;
  std::vector<std::string_view> keys;
};

inline const std::array<AbilitiesOfKind, 17> ABIL_OF{{
    {"inf", {"smoke", "harden"}},
    {"atgm", {"smoke", "burst"}},
    {"tank", {"smoke", "harden"}},
    {"mlrs", {"harden"}},
    {"radar", {"mark", "harden"}},
    {"ifv", {"smoke", "burst"}},
    {"arty", {"harden"}},
    {"aa", {"mark", "harden"}},
    {"drone", {"mark"}},
    {"heli", {"burst", "harden"}},
    {"mg", {"harden"}},
    {"sniper", {"mark"}},
    {"recon", {"smoke", "mark"}},
    {"apc", {"smoke"}},
    {"sam", {"harden"}},
    {"atv", {"burst", "smoke"}},
    {"ew", {"harden"}},
}};

// The row of a key; null for a key not in the table.
inline const AbilityDef* ability_def(std::string_view key) {
  for (const AbilityDef& def : ABIL) {
    if (def.key == key) return &def;
  }
  return nullptr;
}

}  // namespace quarn
