/*
 * Steers units one tick at a time: it picks an aim, turns the unit towards it at a limited rate,
 * advances it along its facing and pushes ground units out of cover. A ground unit that makes too
 * little headway goes to _unstick, which tries a new path, then a sidestep, and otherwise drops
 * the order. The two methods share the path, its index and the stuck fields kept on the unit. A
 * second pass places passengers once the vehicles have moved.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/battle_time.h"
#include "sim/combat.h"
#include "sim/cover.h"
#include "sim/game.h"

namespace quarn {
namespace {

constexpr double MAP_EDGE = 50.0;
constexpr double FLIER_TURN_RADIUS = 60.0;
constexpr double GROUND_TURN_RADIUS = 26.0;
constexpr double MIN_TURN_RATE = 0.55;  // rad/s
constexpr double PROGRESS_DIST = 5.0;
constexpr double STUCK_TIME = 2.6;
constexpr double REPATH_COOLDOWN = 3.0;

// Leaves path_i alone, since it is read only while a path exists and _unstick zeroes it with each
// new path. Clearing the speed cap keeps an old group's pace from slowing the next order.
void stop_move(Unit& unit) {
  unit.path.reset();
  unit.move_target.reset();
  unit.moving = false;
  unit.group_speed_cap = 0.0;
}

}  // namespace

bool Game::_is_fire_support_unit(const Unit* unit) {
  if (unit == nullptr) return false;
  const std::string kind = unit->type ? unit->type->kind_key() : "";
  if (kind == "arty" || kind == "spg" || kind == "mlrs") return true;
  const std::string weapon = unit->wpn ? unit->wpn->weapon_kind() : "";
  return weapon == "arty" || weapon == "rocket";
}

void Game::_tick_movement(double dt) {
  const double path_cell = cover ? cover->GP : 12.0;
  // With the fallback cell of 12 the reach is 7.2 and the sidestep 24.
  const double waypoint_reach = std::min(34.0, std::max(5.0, 0.6 * path_cell));
  const double sidestep = std::max(18.0, 2.0 * path_cell);
  const bool has_forts = !forts.empty();

  for (Unit& unit : units) {
    if (unit.dead) continue;
    if (unit.riding) {
      unit.x = unit.riding->x;
      unit.z = unit.riding->z;
      unit.y = unit.riding->y;
      if (unit.mesh) unit.mesh->set_visible(false);
      continue;
    }
    // A garrisoned unit keeps its path and target; hold_pos below discards them.
    if (unit.garrison) {
      unit.moving = false;
      continue;
    }
    if (unit.hold_pos) {
      if (unit.path || unit.move_target || unit.moving) stop_move(unit);
      continue;
    }

    // The aim: the next waypoint, else the move target (always a last leg).
    GroundPoint aim;
    bool last_leg = true;
    const std::size_t path_len = unit.path ? unit.path->size() : 0;
    if (unit.path && static_cast<std::size_t>(unit.path_i) < path_len) {
      aim = (*unit.path)[static_cast<std::size_t>(unit.path_i)];
      last_leg = static_cast<std::size_t>(unit.path_i) + 1 == path_len;
    } else if (unit.move_target) {
      aim = *unit.move_target;
    } else {
      unit.moving = false;
      continue;
    }

    const double reach = last_leg ? unit.arrive_r : waypoint_reach;
    const double dx = aim.x - unit.x;
    const double dz = aim.z - unit.z;
    const double dist = std::hypot(dx, dz);
    // Reaching a waypoint uses up this tick without movement; the next leg starts on the following
    // tick.
    if (dist < reach) {
      if (!last_leg) {
        ++unit.path_i;
      } else {
        stop_move(unit);
      }
      continue;
    }

    const UnitType& type = *unit.type;
    const bool flier = type.flies();
    // Facing 0 points along +z: dx goes first into atan2, and the step below uses sin for x and
    // cos for z.
    const double err = _wrap_angle(std::atan2(dx, dz) - unit.facing);
    const double turn_radius = flier ? FLIER_TURN_RADIUS : GROUND_TURN_RADIUS;
    // A ground type with move_speed 10 turns at 10 * 2.6 / 26 = 1 rad/s; below 5.5 the floor
    // applies.
    const double rate = std::max(MIN_TURN_RATE, type.move_speed() * 2.6 / turn_radius);
    unit.facing += std::clamp(err, -rate * dt, rate * dt);
    // Uses the error from before this tick's turn: 1.2 rad off halves the speed, and from 1.56 rad
    // the floor of 0.35 holds.
    const double turn_slow = std::max(0.35, 1.0 - std::abs(err) / 2.4);
    // Braking starts at 60 or three arrival radii, whichever is larger. With arrive_r 10, a unit
    // 30 away runs at half speed.
    const double ramp = last_leg ? std::min(1.0, dist / std::max(60.0, 3.0 * unit.arrive_r)) : 1.0;
    double speed = type.move_speed() * 2.0 * turn_slow * ramp * Combat::speed_mul(unit);
    if (unit.group_speed_cap > 0.0) speed = std::min(speed, unit.group_speed_cap);
    if (!flier && has_forts) speed *= fort_at(unit.x, unit.z, unit.team).slow;

    unit.x += std::sin(unit.facing) * speed * dt;
    unit.z += std::cos(unit.facing) * speed * dt;
    if (!flier && cover) {
      const GroundPoint out = cover->resolve(unit.x, unit.z);
      unit.x = out.x;
      unit.z = out.z;
    }
    // Clamped after the cover push, so the map border has the last word.
    unit.x = std::clamp(unit.x, MAP_EDGE, map_size - MAP_EDGE);
    unit.z = std::clamp(unit.z, MAP_EDGE, map_size - MAP_EDGE);
    unit.moving = true;

    if (!flier) {
      unit.repath_cd = std::max(0.0, unit.repath_cd - dt);
      // Headway is measured from an anchor point, not from the last tick, so jitter on the spot
      // still counts as stuck.
      if (std::hypot(unit.x - unit.stuck_x, unit.z - unit.stuck_z) > PROGRESS_DIST) {
        unit.stuck_x = unit.x;
        unit.stuck_z = unit.z;
        unit.stuck_t = 0.0;
        unit.stuck_n = 0;
      } else {
        unit.stuck_t += dt;
        if (time_reached(unit.stuck_t, STUCK_TIME)) {
          unit.stuck_t = 0.0;
          unit.stuck_x = unit.x;
          unit.stuck_z = unit.z;
          // The cooldown outlasts one stuck window: 2.6 s after an attempt 0.4 s remain, so a
          // jammed unit is retried at the second window, about 5.2 s later.
          if (unit.repath_cd <= TIME_SLACK) {
            unit.repath_cd = REPATH_COOLDOWN;
            if (unit.move_target) _unstick(unit, sidestep);
          }
        }
      }
    }

    unit.y = _ground_y(unit.x, unit.z) + type.fly_height();
    if (unit.mesh) unit.mesh->place(unit.x, unit.y, unit.z, unit.facing);
  }

  // Passengers follow their vehicle's new position, whatever the list order.
  for (Unit& vehicle : units) {
    if (vehicle.dead) continue;
    for (Unit* passenger : vehicle.carry) {
      if (passenger->dead) continue;
      passenger->x = vehicle.x;
      passenger->z = vehicle.z;
      passenger->y = vehicle.y;
    }
  }
}

void Game::_unstick(Unit& unit, double sidestep) {
  if (cover) {
    const GroundPoint out = cover->resolve(unit.x, unit.z);
    unit.x = out.x;
    unit.z = out.z;
  }
  ++unit.stuck_n;
  // Needs a move target; the caller tests for one.
  const GroundPoint goal = *unit.move_target;
  if (unit.stuck_n == 1 && cover) {
    auto path = cover->find_path(unit.x, unit.z, goal.x, goal.z);
    if (!path.empty()) {
      unit.path = std::move(path);
      unit.path_i = 0;
      return;
    }
  }
  const double dx = goal.x - unit.x;
  const double dz = goal.z - unit.z;
  // The floor of 1 avoids dividing by zero when the unit stands on its goal.
  const double len = std::max(1.0, std::hypot(dx, dz));
  // Perpendicular to the goal direction: for a goal straight along +z this is -x, and the second
  // sign tries +x.
  const double sx = -dz / len;
  const double sz = dx / len;
  if (cover) {
    for (const double sign : {1.0, -1.0}) {
      const double px = std::clamp(unit.x + sign * sx * sidestep, MAP_EDGE, map_size - MAP_EDGE);
      const double pz = std::clamp(unit.z + sign * sz * sidestep, MAP_EDGE, map_size - MAP_EDGE);
      // The first leg is a straight line, so it must be clear before a path from the side point is
      // worth searching.
      if (!cover->segment_clear(unit.x, unit.z, px, pz)) continue;
      auto rest = cover->find_path(px, pz, goal.x, goal.z);
      if (rest.empty()) continue;
      std::vector<GroundPoint> path{{px, pz}};
      path.insert(path.end(), rest.begin(), rest.end());
      unit.path = std::move(path);
      unit.path_i = 0;
      return;
    }
  }
  stop_move(unit);
}

}  // namespace quarn
