/*
 * Handles which units are selected and turns orders for them into movement. Selection is a flag on
 * each unit, and every selecting method clears the old flags first. Orders then split in two: when
 * _queues_online() holds they are queued as commands carrying unit nids and no unit changes here,
 * otherwise they act at once. Group moves spread the units over rings around the goal and give
 * each its own route through _set_move_target, which resets earlier movement state.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/cover.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double MOVE_EDGE_MARGIN = 50.0;
constexpr double SLOT_SPACING = 10.0;  // m between formation rings
constexpr int SLOTS_PER_RING = 6;

// Takes a unit off its move: no path, no target, not moving, no speed cap.
void halt(Unit& unit) {
  unit.path.reset();
  unit.move_target.reset();
  unit.moving = false;
  unit.group_speed_cap = 0.0;
  unit.path_i = 0;
}

}  // namespace

void Game::clear_selection() {
  for (Unit& unit : units) unit.selected = false;
}

// The old selection goes first, so tapping a dead, riding or foreign unit through this method
// leaves nothing selected.
void Game::select_unit(const Unit* view) {
  clear_selection();
  Unit* unit = _own(view);
  if (unit && !unit->dead && !unit->riding) unit->selected = true;
}

void Game::tap_unit(const Unit* unit) {
  if (!_own(unit) || unit->dead || unit->riding) return;
  const double now = real_time_s();
  // The second tap has to hit the same type, not the same unit. Time comes from real_time_s rather
  // than the simulation clock, so the window does not depend on how tick advances.
  if (commandable(unit) && unit->type_id == _last_tap_id && now - _last_tap_time < DOUBLE_TAP_S) {
    // Forgetting the type makes a third quick tap count as the first of a new pair.
    _last_tap_id.clear();
    select_all_of_type(unit->type_id);
    return;
  }
  _last_tap_id = unit->type_id;
  _last_tap_time = now;
  select_unit(unit);
}

int Game::select_all_of_type(std::string_view type_id) {
  clear_selection();
  int count = 0;
  for (Unit& unit : units) {
    if (unit.type_id == type_id && commandable(&unit) && !unit.riding) {
      unit.selected = true;
      ++count;
    }
  }
  return count;
}

int Game::select_units(const std::vector<const Unit*>& list) {
  clear_selection();
  int count = 0;
  for (const Unit* view : list) {
    Unit* unit = _own(view);
    // Testing the flag makes a unit that is listed twice count once.
    if (unit && !unit->dead && !unit->riding && commandable(unit) && !unit->selected) {
      unit->selected = true;
      ++count;
    }
  }
  return count;
}

void Game::set_camera_now(double dist, double yaw, double pitch, double tx, double tz) {
  cam_dist_now = dist;
  cam_yaw_now = yaw;
  cam_pitch_now = pitch;
  cam_tx_now = tx;
  cam_tz_now = tz;
}

// Starts a fresh move and discards all progress of the previous one, including the group speed
// cap. Flying units go straight to the point; ground units get an adjusted target and a path.
void Game::_set_move_target(Unit& unit, double tx, double tz, double arrive_r) {
  unit.group_speed_cap = 0.0;
  unit.path_i = 0;
  unit.stuck_t = 0.0;
  unit.stuck_n = 0;
  // Stuck detection restarts from the present position, so time spent standing before this order
  // is not held against it.
  unit.stuck_x = unit.x;
  unit.stuck_z = unit.z;
  unit.repath_cd = 0.0;
  if (unit.type->flies()) {
    unit.move_target = GroundPoint{tx, tz};
    unit.arrive_r = arrive_r;
    unit.path.reset();
    return;
  }
  GroundPoint target{tx, tz};
  if (cover) {
    const GroundPoint free = cover->nearest_free_point(tx, tz, 8);
    // The stored target is the adjusted point, so move_target may differ from the tx, tz that were
    // asked for.
    target = cover->snap_to_main(free.x, free.z);
  }
  unit.move_target = target;
  unit.arrive_r = arrive_r;
  std::vector<GroundPoint> path =
      cover ? cover->find_path(unit.x, unit.z, target.x, target.z) : std::vector<GroundPoint>{target};
  // No route means no move: the target is dropped together with the path. Callers can tell success
  // by testing move_target, as _group_move does.
  if (path.empty()) {
    unit.path.reset();
    unit.move_target.reset();
    return;
  }
  unit.path = std::move(path);
}

int Game::order_move_selected(double x, double z) {
  std::vector<Unit*> movers;
  for (Unit& unit : units) {
    // Units in a garrison, riding or holding position stay selected but ignore the move and are
    // not counted.
    if (unit.selected && commandable(&unit) && !unit.garrison && !unit.riding && !unit.hold_pos) {
      movers.push_back(&unit);
    }
  }
  if (movers.empty()) return 0;
  if (_queues_online()) {
    const double cx = _clamp_inside(x, MOVE_EDGE_MARGIN);
    const double cz = _clamp_inside(z, MOVE_EDGE_MARGIN);
    // The queued point is already clamped and the mark is drawn at once, so the player sees a
    // response before the command is carried out.
    _queue_local_cmd({{"a", "move"}, {"u", _nids_of(movers)}, {"x", cx}, {"z", cz}});
    move_marks.push_back({cx, cz, MOVE_MARK_LIFE, MOVE_MARK_LIFE});
    return static_cast<int>(movers.size());
  }
  const int n = _group_move(movers, x, z);
  ++tut_move_orders;
  return n;
}

int Game::_group_move(const std::vector<Unit*>& movers, double x, double z) {
  const double cx = _clamp_inside(x, MOVE_EDGE_MARGIN);
  const double cz = _clamp_inside(z, MOVE_EDGE_MARGIN);
  const std::size_t n = movers.size();
  double cap = 0.0;
  // A group shares a cap of twice its slowest member's speed: speeds 5 and 14 give 10. A lone unit
  // keeps 0, which stands for no cap.
  if (n > 1) {
    double slowest = movers.front()->type->move_speed();
    for (const Unit* mover : movers) slowest = std::min(slowest, mover->type->move_speed());
    cap = 2.0 * slowest;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double angle = static_cast<double>(i) / static_cast<double>(n) * 2.0 * std::numbers::pi;
    // Integer division puts unit 0 in the centre, units 1 to 6 on ring 1 and 7 to 12 on ring 2.
    // The angle is a share of the whole group, so unit 3 of 12 sits at 90 degrees on ring 1, 10 m
    // along +x.
    const double ring = static_cast<double>((i + SLOTS_PER_RING - 1) / SLOTS_PER_RING);
    const double sx = _clamp_inside(cx + std::sin(angle) * ring * SLOT_SPACING, MOVE_EDGE_MARGIN);
    const double sz = _clamp_inside(cz + std::cos(angle) * ring * SLOT_SPACING, MOVE_EDGE_MARGIN);
    Unit& mover = *movers[i];
    // Arrival radii cycle through 26, 38, 50, 62 and 74, so neighbours do not all insist on
    // stopping equally close to their slots.
    _set_move_target(mover, sx, sz, 26.0 + static_cast<double>(i % 5) * 12.0);
    // The cap has to be set after _set_move_target, which clears it, and only units that got a
    // route receive it.
    if (mover.move_target) mover.group_speed_cap = cap;
  }
  move_marks.push_back({cx, cz, MOVE_MARK_LIFE, MOVE_MARK_LIFE});
  return static_cast<int>(n);
}

std::vector<Unit*> Game::_commandable_of(const std::vector<const Unit*>& list) {
  std::vector<Unit*> affected;
  for (const Unit* view : list) {
    Unit* unit = _own(view);
    if (commandable(unit)) affected.push_back(unit);
  }
  return affected;
}

std::vector<int> Game::_nids_of(const std::vector<Unit*>& list) const {
  std::vector<int> nids;
  for (const Unit* unit : list) nids.push_back(unit->nid);
  return nids;
}

// Turning hold on also cancels the present move; turning it off does not bring that move back.
// Online, the count returned is the number of units named in the queued command.
int Game::set_units_hold(const std::vector<const Unit*>& list, bool on) {
  const std::vector<Unit*> affected = _commandable_of(list);
  if (_queues_online()) {
    if (affected.empty()) return 0;
    _queue_local_cmd({{"a", "hold"}, {"u", _nids_of(affected)}, {"on", on}});
    return static_cast<int>(affected.size());
  }
  for (Unit* unit : affected) {
    unit->hold_pos = on;
    if (on) halt(*unit);
  }
  return static_cast<int>(affected.size());
}

int Game::stop_units(const std::vector<const Unit*>& list) {
  const std::vector<Unit*> affected = _commandable_of(list);
  if (_queues_online()) {
    if (affected.empty()) return 0;
    _queue_local_cmd({{"a", "stop"}, {"u", _nids_of(affected)}});
    return static_cast<int>(affected.size());
  }
  for (Unit* unit : affected) halt(*unit);
  return static_cast<int>(affected.size());
}

double Game::_wrap_angle(double angle) {
  // std::remainder rounds to the nearest whole turn, giving a result from -pi to pi: 3pi/2 becomes
  // -pi/2.
  return std::remainder(angle, 2.0 * std::numbers::pi);
}

}  // namespace quarn
