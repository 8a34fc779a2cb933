/*
 * Writes a unit type's figures as one line of text, with codex_unit_line ending in the result of
 * codex_weapon_text. Most missing figures read as 0, but a missing speed reads as a question mark.
 */
#include "menu/codex_lines.h"

#include <fmt/format.h>

#include <cmath>

#include "sim/combat.h"
#include "sim/deck.h"
#include "sim/unit_type.h"

namespace quarn {

namespace {

// Drops the fraction instead of rounding: 7.9 gives 7, and a missing value gives 0.
long long cut(std::optional<double> value) { return static_cast<long long>(std::trunc(value.value_or(0.0))); }

std::string category_name(const std::string& id) {
  for (const DeckCategory& category : CATS) {
    if (category.id == id) return std::string(category.name);
  }
  return id;
}

}  // namespace

std::string codex_weapon_text(const UnitType& type) {
  if (!type.wpn) return "无武装（侦察）";
  const Weapon& weapon = *type.wpn;
  std::string text = fmt::format("{} · 射程 {} m · 伤害 {} · 穿深 {} · 射速 {:.2f}/s · 弹种 {}", weapon.display_name(),
                                 cut(weapon.range), cut(weapon.dmg), cut(weapon.pen), weapon.rof.value_or(0.0),
                                 Combat::ammo_of(&weapon));
  if (type.wpn2) text += "  | 副武器 " + type.wpn2->display_name();
  return text;
}

std::string codex_unit_line(const UnitType& type) {
  // Speed does not go through cut, so 4.5 keeps its decimal and an unknown speed differs from 0.
  const std::string speed = type.speed ? fmt::format("{}", *type.speed) : "?";
  return fmt::format("{}  [{} · {}点 · 可用{}]  HP {} · 装甲 {} · 速度 {} · 视野 {}    {}", type.display_name(),
                     category_name(type.category()), cut(type.cost), type.deck_copies(), cut(type.hp), cut(type.armor),
                     speed, cut(type.vision), codex_weapon_text(type));
}

}  // namespace quarn
