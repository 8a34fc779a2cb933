#pragma once

#include "hud/hud_palette.h"
#include "sim/game.h"
#include "sim/transient_marks.h"

namespace quarn {

// A unit's marker colour by its own team: team 0 blue, team 2 yellow, team 1 red.
inline Color team_color(int team) {
  if (team == 1) return C_RED;
  return team == 2 ? C_YELLOW : C_BLUE;
}

// An aircraft's colour by its relation to the player: red for the enemy side, else by its team, so a
// defender's own aircraft show blue.
inline Color relation_color(int player_team, int team) {
  if (Game::_is_enemy_team(player_team, team)) return C_RED;
  return team == 2 ? C_YELLOW : C_BLUE;
}

inline Color rgb_color(const RgbColor& rgb, float alpha) {
  return {static_cast<float>(rgb.r), static_cast<float>(rgb.g), static_cast<float>(rgb.b), alpha};
}

}  // namespace quarn
