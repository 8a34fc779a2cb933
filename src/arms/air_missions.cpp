/*
 * Decides where a mission aircraft flies and when it shoots. Each mission works the same way: find
 * a target, fire each weapon that is ready and in range, then steer at the target, or circle the
 * aim if there is none. Strike and patrol hold a target until it is no longer valid, while radar
 * hunting picks afresh each tick. The test for what counts as radiating is shared between choosing
 * a target and keeping a missile's lock, so changing it affects both.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "arms/air_operations.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

double ground_distance(double ax, double az, double bx, double bz) { return std::hypot(ax - bx, az - bz); }

bool flies(const Unit& unit) { return unit.type && unit.type->flies(); }

std::string kind_of(const Unit& unit) { return unit.type ? unit.type->kind_key() : ""; }

}  // namespace

void AirOperations::_steer_mission(Aircraft& craft, double dt) {
  if (craft.mission == "cap") {
    _tick_cap(craft, dt);
  } else if (craft.mission == "sead") {
    _tick_sead(craft, dt);
  } else {
    // Any other mission text flies as a strike.
    _tick_strike(craft, dt);
  }
}

// Without a target each mission flies to its aim, then circles it; the patrol keeps the widest ring.
void AirOperations::_steer_pattern(Aircraft& craft, double dt) {
  struct Pattern {
    double approach, min_radius, radius_mul;
  };
  // Each approach distance is shorter than 2.2 times the smallest ring, 850 against 924 for the
  // patrol, so _orbit_point returns a ring point as soon as circling starts.
  const Pattern pattern = craft.mission == "cap"    ? Pattern{850.0, 420.0, 1.5}
                          : craft.mission == "sead" ? Pattern{420.0, 480.0, 1.6}
                                                    : Pattern{300.0, 260.0, 1.35};
  GroundPoint point = craft.aim;
  if (ground_distance(craft.aim.x, craft.aim.z, craft.x, craft.z) <= pattern.approach) {
    // Cruise speed over turn rate is the tightest circle the aircraft can fly, and the factor
    // leaves room beyond it. At 140 and 0.7 that circle is 200, giving 270 for a strike; a patrol
    // gets 300, raised to 420. The 0.1 avoids dividing by zero.
    const double radius = std::max(pattern.min_radius, craft.cruise / std::max(0.1, craft.turn) * pattern.radius_mul);
    point = _orbit_point(craft, radius);
  }
  _steer_move(craft, point.x, point.z, dt);
}

// ---- Strike.

// The enemy ground unit near the aim or the aircraft with the lowest weighted distance, seen or not.
Unit* AirOperations::_strike_pick(const Aircraft& craft) const {
  Unit* best = nullptr;
  double best_score = std::numeric_limits<double>::infinity();
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.riding || !_is_enemy(craft.team, unit.team) || flies(unit)) continue;
    const double from_aim = ground_distance(unit.x, unit.z, craft.aim.x, craft.aim.z);
    const double from_craft = ground_distance(unit.x, unit.z, craft.x, craft.z);
    // A unit is passed over only if it is far from both points; being near either one is enough.
    if (from_aim > 480.0 && from_craft > 760.0) continue;
    // Lower is better, with the aim weighing slightly more. A unit 200 from the aim and 600 from
    // the aircraft scores 380 and loses to one at 400 and 300, which scores 355.
    const double score = 0.55 * from_aim + 0.45 * from_craft;
    if (score < best_score) {
      best = &unit;
      best_score = score;
    }
  }
  return best;
}

void AirOperations::_tick_strike(Aircraft& craft, double dt) {
  // A target is held until it dies or flies, even if a better one appears, and a replacement is
  // sought in the same tick.
  if (craft.target_unit && (craft.target_unit->dead || flies(*craft.target_unit))) craft.target_unit = nullptr;
  if (!craft.target_unit) craft.target_unit = _strike_pick(craft);
  Unit* target = craft.target_unit;
  // Infinite distance without a target keeps in_range false, which is what protects the uses of
  // *target below.
  const double to_target =
      target ? ground_distance(target->x, target->z, craft.x, craft.z) : std::numeric_limits<double>::infinity();
  const bool over_aim = ground_distance(craft.aim.x, craft.aim.z, craft.x, craft.z) <= 240.0;
  for (AirWeapon& weapon : craft.weapons) {
    if (weapon.ammo <= 0 || weapon.cd > TIME_SLACK) continue;
    const bool in_range = to_target <= weapon.range;
    if (weapon.type == "gun" && in_range) {
      --weapon.ammo;
      weapon.cd = weapon.cooldown;
      _fire_gun(craft, weapon, *target);
    } else if (weapon.type == "bomb" && (in_range || over_aim)) {
      --weapon.ammo;
      weapon.cd = weapon.cooldown;
      const GroundPoint point = in_range ? GroundPoint{target->x, target->z} : craft.aim;
      _drop_bomb(craft, weapon, point.x, point.z);
    }
  }
  if (target) {
    _steer_move(craft, target->x, target->z, dt);
  } else {
    _steer_pattern(craft, dt);
  }
}

// ---- Patrol.

AirTarget AirOperations::_nearest_air_target(int team, double x, double z, double reach, bool stealth_counts,
                                             const Unit* self, double& distance) const {
  AirTarget best;
  // The out parameter doubles as the best distance so far and stays infinite if nothing is found.
  distance = std::numeric_limits<double>::infinity();
  for (const auto& other : aircraft_) {
    if (other->dead || !_is_enemy(team, other->team)) continue;
    const double d = ground_distance(other->x, other->z, x, z);
    // Stealth shortens the reach: 2000 with a stealth of 0.6 finds the aircraft only within 1200.
    if (d <= (stealth_counts ? reach * other->stealth : reach) && d < distance) {
      best = {"plane", other->id, nullptr};
      distance = d;
    }
  }
  for (Unit& unit : game_->units) {
    if (&unit == self || unit.dead || kind_of(unit) != "heli" || !_is_enemy(team, unit.team)) continue;
    const double d = ground_distance(unit.x, unit.z, x, z);
    // Compares against the best aircraft found above, so a helicopter has to be strictly nearer to
    // replace it.
    if (d <= reach && d < distance) {
      best = {"heli", "", &unit};
      distance = d;
    }
  }
  return best;
}

// The nearest hostile aircraft within the detection range times its stealth, else the nearest hostile
// helicopter within the plain range; aircraft win ties.
AirTarget AirOperations::_cap_pick(const Aircraft& craft) const {
  double detection = 0.0;
  for (const AirWeapon& weapon : craft.weapons) {
    // The longest range among missiles with ammunition sets the search range; a weapon still
    // cooling down counts.
    if (weapon.type == "aam" && weapon.ammo > 0) detection = std::max(detection, weapon.range);
  }
  // Without air-to-air missiles left there is nothing to search with, so the patrol just circles.
  if (detection <= 0.0) return {};
  double distance = 0.0;
  return _nearest_air_target(craft.team, craft.x, craft.z, detection, true, nullptr, distance);
}

void AirOperations::_tick_cap(Aircraft& craft, double dt) {
  AirTarget& held = craft.target_air;
  if (held.kind == "plane") {
    // An aircraft is held by id and looked up each tick, because its record may have been erased
    // since. There is no distance check, so a target that runs out of range is still chased.
    const Aircraft* other = aircraft_by_id(held.id);
    if (!other || other->team == craft.team) held = {};
  } else if (held.kind == "heli" && (!held.unit || held.unit->dead)) {
    held = {};
  }
  if (held.empty()) held = _cap_pick(craft);
  if (held.empty()) {
    _steer_pattern(craft, dt);
    return;
  }
  const AirTarget target = held;
  GroundPoint at{0.0, 0.0};
  if (target.kind == "plane") {
    // Found for certain: the held id was checked above or has just been picked from living
    // aircraft.
    const Aircraft* other = aircraft_by_id(target.id);
    at = {other->x, other->z};
  } else {
    at = {target.unit->x, target.unit->z};
  }
  const double d = ground_distance(at.x, at.z, craft.x, craft.z);
  for (AirWeapon& weapon : craft.weapons) {
    // Range is checked per weapon, so a long-range missile can fire while a shorter one waits.
    if (weapon.type != "aam" || weapon.ammo <= 0 || weapon.cd > TIME_SLACK || d > weapon.range) continue;
    --weapon.ammo;
    weapon.cd = weapon.cooldown;
    _fire_aam(craft, weapon, target, weapon.seeker, d);
  }
  _steer_move(craft, at.x, at.z, dt);
}

// ---- Radiating units and radar hunting.

bool AirOperations::_is_radar_emitter_unit(const Unit* unit) const {
  // Moving, riding or switching the radar off each silence a unit of any kind.
  if (!unit || unit->dead || unit->riding || unit->moving || unit->radar_off) return false;
  const std::string kind = kind_of(*unit);
  // A radar has to be deployed as well, a "sam" does not, and an "aa" unit counts only with a
  // radar seeker.
  if (kind == "radar") return unit->deployed;
  if (kind == "sam") return true;
  if (kind == "aa") return _aa_seeker(*unit) == "radar";
  return false;
}

std::optional<EmitterInfo> AirOperations::_emitter_info(Unit* unit, std::string_view kind) const {
  if (!unit || unit->dead || unit->riding) return std::nullopt;
  if (kind == "radar" || kind == "sam") {
    if (!_is_radar_emitter_unit(unit)) return std::nullopt;
    return EmitterInfo{std::string(kind), unit, unit->type ? unit->type->name_or_role("辐射源") : "辐射源", unit->x,
                       unit->z};
  }
  if (kind == "ew") {
    // A jammer needs only to be emitting; unlike a radar it may do so on the move.
    if (!unit->emitting) return std::nullopt;
    const std::string mode = game_ && game_->ew ? game_->ew->mode_name(unit->ew_mode) : "干扰";
    return EmitterInfo{"ew", unit, "电子战车·" + mode, unit->x, unit->z};
  }
  return std::nullopt;
}

// Radars and radar air defence hostile to a team in unit order, then its enemies' current jammers.
std::vector<EmitterInfo> AirOperations::get_enemy_emitters(int team) const {
  std::vector<EmitterInfo> found;
  if (!game_) return found;
  for (Unit& unit : game_->units) {
    if (unit.dead || !_is_enemy(team, unit.team)) continue;
    const std::string kind = kind_of(unit);
    if (kind != "radar" && kind != "sam" && kind != "aa") continue;
    // An "aa" unit is reported as "radar". The test inside looks at the unit's real kind, so the
    // seeker rule still applies to it.
    if (auto info = _emitter_info(&unit, kind == "sam" ? "sam" : "radar")) found.push_back(std::move(*info));
  }
  if (!game_->ew) return found;
  for (const EwEmitter& emitter : game_->ew->get_emitters()) {
    Unit* unit = emitter.unit;
    // Entries without a living hostile unit are dropped.
    if (!unit || unit->dead || !_is_enemy(team, unit->team)) continue;
    if (auto info = _emitter_info(unit, "ew")) found.push_back(std::move(*info));
  }
  return found;
}

std::optional<EmitterInfo> AirOperations::_sead_pick(const Aircraft& craft) const {
  std::optional<EmitterInfo> best;
  double best_score = std::numeric_limits<double>::infinity();
  for (EmitterInfo& info : AirOperations::get_enemy_emitters(craft.team)) {
    const double from_aim = ground_distance(info.x, info.z, craft.aim.x, craft.aim.z);
    const double from_craft = ground_distance(info.x, info.z, craft.x, craft.z);
    // As for strikes, one distance within its limit is enough, but over a far wider area: 2400
    // from the aim or 2800 from the aircraft.
    if (from_aim > 2400.0 && from_craft > 2800.0) continue;
    const double score = 0.55 * from_aim + 0.45 * from_craft;
    if (score < best_score) {
      // The list is a temporary of this loop, so the entry can be moved out; its position has been
      // read by then.
      best = std::move(info);
      best_score = score;
    }
  }
  return best;
}

bool AirOperations::_arm_target_active(const AirMissile& missile) const {
  // Gives false for a null, dead or riding unit and for one that stopped radiating as the stored
  // kind, so a radar that drives off breaks the lock.
  return _emitter_info(missile.target_unit, missile.target_kind).has_value();
}

void AirOperations::_tick_sead(Aircraft& craft, double dt) {
  // Nothing is held between ticks: an emitter that goes silent is dropped at once and the aircraft
  // turns to the next best one.
  const std::optional<EmitterInfo> target = _sead_pick(craft);
  if (!target) {
    _steer_pattern(craft, dt);
    return;
  }
  const double d = ground_distance(target->x, target->z, craft.x, craft.z);
  for (AirWeapon& weapon : craft.weapons) {
    // The search reaches farther than a weapon may, so the aircraft closes in until the distance
    // fits the weapon's range.
    if (weapon.type != "arm" || weapon.ammo <= 0 || weapon.cd > TIME_SLACK || d > weapon.range) continue;
    --weapon.ammo;
    weapon.cd = weapon.cooldown;
    _fire_arm(craft, weapon, *target, d);
  }
  _steer_move(craft, target->x, target->z, dt);
}

}  // namespace quarn
