/*
 * Loads foot squads into carrier vehicles and sets them down again. A squad and its vehicle are
 * joined by two links, the vehicle's carry list and the squad's riding pointer, and boarding sets
 * both. board_transport runs can_board itself, so a caller need not have asked first. When
 * _queues_online() holds, boarding and unloading queue a command naming the units by nid and
 * return before changing any unit here.
 */
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "sim/carry_cap.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double BOARD_RANGE = 90.0;
constexpr double UNLOAD_DISTANCE = 14.0;

bool can_ride(std::string_view kind) { return kind == "inf" || kind == "mg" || kind == "atgm" || kind == "sniper"; }

bool has_room(const Unit& vehicle) { return static_cast<int>(vehicle.carry.size()) < Game::carry_cap(&vehicle); }

}  // namespace

// Takes the first CARRY_CAP entry whose arch equals the type's carry_arch(). A null unit, a unit
// without a type and an unlisted arch all give 0, which is_transport reads as not being a carrier.
int Game::carry_cap(const Unit* unit) {
  if (!unit || !unit->type) return 0;
  const std::string arch = unit->type->carry_arch();
  for (const CarryCapacity& entry : CARRY_CAP) {
    if (entry.arch == arch) return entry.squads;
  }
  return 0;
}

bool Game::is_transport(const Unit* unit) { return unit && !unit->dead && carry_cap(unit) > 0; }

const Unit* Game::nearby_transport(const Unit* unit) const {
  if (!unit) return nullptr;
  const Unit* best = nullptr;
  // The search starts at the boarding range and compares strictly, so a vehicle exactly 90 away is
  // passed over, just as can_board refuses it. Of two equally near vehicles the earlier one in
  // units wins.
  double best_distance = BOARD_RANGE;
  for (const Unit& vehicle : units) {
    if (&vehicle == unit || vehicle.team != unit->team || !is_transport(&vehicle) || !has_room(vehicle)) continue;
    const double d = planar_distance(vehicle, *unit);
    if (d < best_distance) {
      best = &vehicle;
      best_distance = d;
    }
  }
  return best;
}

bool Game::can_board(const Unit* squad, const Unit* vehicle) const {
  if (!squad || !vehicle || squad->dead || !squad->type || squad->team != vehicle->team) return false;
  // is_transport also rules out a dead vehicle, so only the squad's own death is tested above.
  if (!is_transport(vehicle) || !has_room(*vehicle)) return false;
  if (!can_ride(squad->type->kind_key()) || squad->garrison || squad->riding) return false;
  return planar_distance(*squad, *vehicle) < BOARD_RANGE;
}

bool Game::board_transport(const Unit* given_squad, const Unit* given_vehicle) {
  Unit* squad = _own(given_squad);
  Unit* vehicle = _own(given_vehicle);
  if (!can_board(squad, vehicle)) return false;
  if (_queues_online()) {
    if (!commandable(squad)) return false;
    _queue_local_cmd({{"a", "board"}, {"u", squad->nid}, {"v", vehicle->nid}});
    return true;
  }
  vehicle->carry.push_back(squad);
  squad->riding = vehicle;
  squad->target = nullptr;
  squad->path.reset();
  squad->move_target.reset();
  squad->moving = false;
  squad->selected = false;
  squad->deploy_t = 0.0;
  squad->deployed = false;
  if (squad->mesh) squad->mesh->set_visible(false);
  if (is_mine_team(squad->team)) {
    _toast(squad->type->name_or_id() + " 上车 · " + vehicle->type->name_or_id());
  }
  return true;
}

int Game::unload_transport(const Unit* given) {
  Unit* vehicle = _own(given);
  if (!vehicle || vehicle->carry.empty()) return 0;
  if (_queues_online()) {
    if (!commandable(vehicle)) return 0;
    _queue_local_cmd({{"a", "unload"}, {"v", vehicle->nid}});
    // Nothing has been set down yet, so this is the size of the carry list at the time of
    // queueing.
    return static_cast<int>(vehicle->carry.size());
  }
  int set_down = 0;
  for (Unit* passenger : vehicle->carry) {
    if (passenger->dead) continue;
    // Each living passenger takes one draw from rng, so the draws follow the order of the carry
    // list. An angle of 0 puts the squad 14 east along x with z unchanged.
    const double angle = rng.randf() * 2.0 * std::numbers::pi;
    passenger->riding = nullptr;
    passenger->x = vehicle->x + std::cos(angle) * UNLOAD_DISTANCE;
    passenger->z = vehicle->z + std::sin(angle) * UNLOAD_DISTANCE;
    passenger->y = _ground_y(passenger->x, passenger->z);
    if (passenger->mesh) {
      passenger->mesh->place(passenger->x, passenger->y, passenger->z, passenger->facing);
      // Squads of other teams are not shown here; _tick_vision shows them once they count as
      // spotted or revealed.
      if (is_mine_team(passenger->team)) passenger->mesh->set_visible(true);
    }
    ++set_down;
  }
  // Cleared after the loop, because the loop is still walking this list.
  vehicle->carry.clear();
  if (set_down > 0 && is_mine_team(vehicle->team)) {
    _toast(fmt::format("{} 放下 {} 个班", vehicle->type->name_or_id(), set_down));
  }
  return set_down;
}

}  // namespace quarn
