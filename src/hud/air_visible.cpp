#include "hud/air_visible.h"

#include <cmath>

#include "sim/game.h"

namespace quarn {

namespace {

// How far an aircraft of the player's own team spots enemy aircraft, m.
constexpr double OWN_AIRCRAFT_SIGHT = 3200.0;

// The distance at which a friendly unit sees an aircraft of that stealth factor; 0 for none.
double air_sight_of(const Game& game, const Unit& unit, double stealth) {
  const std::string kind = unit.type->kind_key();
  if (kind == "radar") {
    if (!unit.deployed || unit.radar_off) return 0.0;
    const double range = game.support ? game.support->_radar_range(&unit) : unit.type->radar_range();
    return range * stealth;
  }
  if (kind == "sam" || kind == "aa") {
    if (!unit.wpn) return 0.0;
    if (unit.radar_off && !(kind == "aa" && AirArm::_aa_seeker(unit) == "ir")) return 0.0;
    return unit.wpn->air_picture_range() * stealth;
  }
  if (kind == "heli" || kind == "drone" || kind == "recon") return unit.type->air_picture_range();
  return 0.0;
}

}  // namespace

bool air_visible(const Game* game, const Aircraft& plane) {
  if (!game || !game->air) return false;
  const int player = game->player_team;
  if (!Game::_is_enemy_team(player, plane.team)) return true;
  for (const Unit& unit : game->units) {
    if (unit.dead || !unit.type || Game::_is_enemy_team(player, unit.team)) continue;
    const double sight = air_sight_of(*game, unit, plane.stealth);
    if (sight > 0.0 && std::hypot(unit.x - plane.x, unit.z - plane.z) <= sight) return true;
  }
  for (const Aircraft* own : game->air->get_aircraft(player)) {
    if (own->dead || own->team != player) continue;
    if (std::hypot(own->x - plane.x, own->z - plane.z) <= OWN_AIRCRAFT_SIGHT) return true;
  }
  return false;
}

}  // namespace quarn
