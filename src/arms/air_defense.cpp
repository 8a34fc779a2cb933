/*
 * Lets ground units fire on enemy aircraft and helicopters. Each tick goes through the battle's
 * units, drops those that cannot fire, finds the nearest target in reach and launches at most one
 * missile per unit, paying for it with a round and a cooldown. Range is worked out in steps, from
 * the weapon's own reach through jamming to the target's stealth, and the tick shares the first
 * two with the single-target query. The tick repeats the query's readiness tests itself, so a rule
 * changed in one has to be changed in the other.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "arms/air_operations.h"
#include "arms/air_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

// Suppression from this value up keeps a unit from firing.
constexpr double SUPPRESS_LOCKOUT = 70.0;
constexpr double LAUNCH_HEIGHT = 22.0;  // m above the ground

bool has_aa_weapon(const Unit& unit) { return unit.wpn && unit.wpn->weapon_kind() == "aa"; }

}  // namespace

// Without a unit the lookup is made with an empty type id.
double AirOperations::_ad_min_range(const Unit* unit) const {
  return AD_MIN_RANGE(unit ? _type_id_of(*unit) : std::string_view());
}

// Needs a unit with a weapon, which callers check first.
double AirOperations::_ad_jammed_range(const Unit& unit) const {
  double range = unit.wpn->air_defence_range();
  if (_aa_seeker(unit) != "radar" || !game_ || !game_->ew) return range;
  const double jam = game_->ew->strength_at(unit.team, unit.x, unit.z, "radar");
  // Jamming of 0.01 or less is ignored; above that the range falls in a straight line to
  // RADAR_RANGE_MUL at full strength. If that factor were 0.6, a jam of 0.5 would leave 1 - 0.4 *
  // 0.5 = 0.8 of the range.
  if (jam > 0.01) range *= 1.0 - (1.0 - EwArm::RADAR_RANGE_MUL) * std::clamp(jam, 0.0, 1.0);
  return range;
}

double AirOperations::_ad_range(const Unit* unit, std::string_view target_kind, const Aircraft* plane) const {
  if (!unit || !unit->wpn) return 0.0;
  const double range = _ad_jammed_range(*unit);
  const bool stealthy = target_kind == "air" && plane && _aa_seeker(*unit) == "radar";
  // Stealth scales the reach of radar seekers against aircraft only: a factor of 0.5 halves it.
  return stealthy ? range * plane->stealth : range;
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
  // Aircraft have already been accepted above; a helicopter also needs a clear sight line, and a
  // missing game or helicopter counts as a no.
  return game_ && heli && !heli->dead && game_->_los_clear(unit->x, unit->z, heli->x, heli->z);
}

// Units fire in the order of game_->units.
void AirOperations::_tick_air_defense(double /*dt*/) {
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.air_cd > TIME_SLACK || !unit.type) continue;
    const std::string kind = unit.type->kind_key();
    if ((kind != "aa" && kind != "sam") || !has_aa_weapon(unit)) continue;
    if (unit.riding || unit.rounds < 1.0 || unit.suppress >= SUPPRESS_LOCKOUT) continue;
    const std::string seeker = _aa_seeker(unit);
    const bool radar = seeker == "radar";
    if (radar && unit.radar_off) continue;

    // The unit is ready: of _ad_can_engage only the distance window and a helicopter's sight line are left.
    const double min_range = _ad_min_range(&unit);
    // Worked out once per unit, as jamming depends on the shooter and not on the target; stealth
    // is applied per aircraft in the loop.
    const double reach = _ad_jammed_range(unit);
    const auto in_window = [min_range](double distance, double range) {
      return distance >= min_range && distance <= range;
    };
    // The strictly nearest target wins, so aircraft come before helicopters on equal distances.
    Aircraft* plane = nullptr;
    Unit* heli = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& craft : aircraft_) {
      if (craft->dead || !_is_enemy(unit.team, craft->team)) continue;
      const double distance = std::hypot(craft->x - unit.x, craft->z - unit.z);
      if (distance < nearest && in_window(distance, radar ? reach * craft->stealth : reach)) {
        nearest = distance;
        plane = craft.get();
      }
    }
    for (Unit& other : game_->units) {
      if (&other == &unit || other.dead || !other.type || other.type->kind_key() != "heli") continue;
      if (!_is_enemy(unit.team, other.team)) continue;
      const double distance = planar_distance(other, unit);
      // The sight line is tested last, so it is traced only for a helicopter already nearer than
      // the best target and inside the window.
      if (distance < nearest && in_window(distance, reach) &&
          game_->_los_clear(unit.x, unit.z, other.x, other.z)) {
        nearest = distance;
        // Clearing the plane keeps at most one of the two pointers set, which the choice of
        // missile target and warning below relies on.
        plane = nullptr;
        heli = &other;
      }
    }
    if (!plane && !heli) continue;

    unit.rounds = std::max(0.0, unit.rounds - 1.0);
    unit.air_cd = RELOAD(unit.type->id);
    AirMissile missile;
    missile.kind = "sam";
    missile.team = missile.lch_team = unit.team;
    missile.seeker = seeker;
    missile.target_kind = plane ? "air" : "heli";
    if (plane) missile.target_id = plane->id;
    missile.target_unit = heli;
    missile.x = unit.x;
    missile.z = unit.z;
    missile.y0 = _safe_gy(unit.x, unit.z) + LAUNCH_HEIGHT;
    // Flight time follows the distance but is held between 1.2 and 4.5 s, so a very close shot
    // still takes 1.2 s.
    missile.T = std::clamp(nearest / MISSILE_SPEED, 1.2, 4.5);
    missile.dmg = unit.wpn->missile_damage();
    missile.name = unit.wpn->air_defence_name();
    // The missile is moved away here, so its fields must be complete before this call and not be
    // read after it.
    _launch_missile(std::move(missile));

    ++team_stats_[static_cast<std::size_t>(unit.team)].sam_fired;
    if (plane) {
      _warn_rwr_air(*plane, seeker);
    } else {
      _warn_rwr_heli(*heli, seeker);
    }
    if (_player_ctrl(unit.team)) game_->_sfx("radio", 0.25);
  }
}

}  // namespace quarn
