#include <algorithm>
#include <cmath>
#include <limits>

#include "arms/air_operations.h"
#include "arms/air_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double SUPPRESS_LOCKOUT = 70.0;

bool has_aa_weapon(const Unit& unit) { return unit.wpn && unit.wpn->weapon_kind() == "aa"; }

}  // namespace

double AirOperations::_ad_min_range(const Unit* unit) const {
  return AD_MIN_RANGE(unit ? _type_id_of(*unit) : std::string_view());
}

double AirOperations::_ad_range(const Unit* unit, std::string_view target_kind, const Aircraft* plane) const {
  if (!unit || !unit->wpn) return 0.0;
  double range = unit->wpn->air_defence_range();
  if (_aa_seeker(*unit) != "radar") return range;
  if (game && game->ew) {
    const double jam = game->ew->strength_at(unit->team, unit->x, unit->z, "radar");
    if (jam > 0.01) range *= 1.0 - (1.0 - EwArm::RADAR_RANGE_MUL) * std::clamp(jam, 0.0, 1.0);
  }
  if (target_kind == "air" && plane) range *= plane->stealth;
  return range;
}

bool AirOperations::_ad_can_engage(const Unit* unit, std::string_view target_kind, const Aircraft* plane,
                                   const Unit* heli, double distance) const {
  if (!unit || unit->dead || !has_aa_weapon(*unit)) return false;
  if (unit->riding || unit->rounds < 1.0 || unit->suppress >= SUPPRESS_LOCKOUT || unit->air_cd > TIME_SLACK) {
    return false;
  }
  if (_aa_seeker(*unit) == "radar" && unit->radar_off) return false;
  if (distance < _ad_min_range(unit) || distance > _ad_range(unit, target_kind, plane)) return false;
  if (target_kind != "heli") return true;
  return game && heli && !heli->dead && game->_los_clear(unit->x, unit->z, heli->x, heli->z);
}

}  // namespace quarn
