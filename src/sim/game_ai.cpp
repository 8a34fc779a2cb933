// The computer opponent: purses, reinforcements, garrisons and the attackers' manoeuvre.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "sim/ai_build_order.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double AI_MONEY_CAP = 99999.0;
constexpr double GARRISON_PASS_S = 2.5;
constexpr double MANOEUVRE_PASS_S = 1.0;
constexpr double EDGE_MARGIN = 100.0;
constexpr double TWO_PI = 2.0 * std::numbers::pi;

bool is_squad_kind(const std::string& kind) {
  return kind == "inf" || kind == "mg" || kind == "atgm" || kind == "sniper";
}

bool is_idle(const Unit& unit) { return !unit.move_target && !unit.path; }

// The point `short_by` metres before `to` on the line from `from`.
GroundPoint short_of(const Unit& from, const Unit& to, double short_by) {
  const double d = planar_distance(from, to);
  if (d <= 0.0) return {to.x, to.z};
  // At 1000 metres and short_by 300, k is 0.7; a short_by beyond the distance gives 0, which is
  // the starting point itself.
  const double k = std::max(0.0, d - short_by) / d;
  return {from.x + (to.x - from.x) * k, from.z + (to.z - from.z) * k};
}

}  // namespace

// Money, cooldowns, reinforcements and garrison passes also run outside the fight phase, while
// support, aircraft, electronic warfare and manoeuvre wait for it.
void Game::_tick_ai(double dt) {
  if (ended || phase == BattlePhase::ended || ai_states.empty()) return;
  for (auto& [team, state] : ai_states) {
    state.money = std::min(AI_MONEY_CAP, state.money + ai_conf->income * attacker_buff_mul("income_mul", team) * dt);
    state.support_cd = std::max(0.0, state.support_cd - dt);
    state.air_cd = std::max(0.0, state.air_cd - dt);
    state.reinf_t -= dt;
    if (phase != BattlePhase::fight) continue;
    if (air) {
      _ai_air_defense_reaction(team);
      if (ai_conf->useAir) _tick_ai_air(team, state);
    }
    if (ai_conf->useSupport && support && state.support_cd <= 0.0) _tick_ai_support(team, state);
    if (ai_conf->useEW && ew) _tick_ai_ew(team, state, dt);
  }
  for (auto& [team, state] : ai_states) {
    if (state.reinf_t > 0.0) continue;
    // The gap restarts before the purchase is tried, so a team that cannot buy waits a whole gap
    // before the next attempt.
    state.reinf_t = ai_conf->reinfGap * attacker_buff_mul("reinforce_gap_mul", team);
    _ai_reinforce(team, state);
  }
  ai_garrison_t += dt;
  if (time_reached(ai_garrison_t, GARRISON_PASS_S)) {
    ai_garrison_t = 0.0;
    _ai_garrison_pass();
  }
  ai_t += dt;
  if (!time_reached(ai_t, MANOEUVRE_PASS_S)) return;
  ai_t = 0.0;
  if (phase != BattlePhase::fight) return;
  for (const auto& [team, state] : ai_states) {
    if (_is_attacker(team)) _ai_manoeuvre(team);
  }
}

// Buys at most one unit per call, walking the build order in turn. An entry the team cannot afford
// stays next, so it saves up for that unit instead of skipping to a cheaper one.
void Game::_ai_reinforce(int team, AiTeamState& state) {
  if (alive_count(team) >= ai_conf->maxUnits) return;
  const auto& order = ai_build_order(_ai_team_side(team));
  const UnitType* type = _type_of(order[static_cast<std::size_t>(state.order_i) % AI_BUILD_ORDER_LEN]);
  if (!type) return;
  if (type->kind_key() == "ew" && !ai_conf->useEW) {
    ++state.order_i;
    return;
  }
  const double cost = type->cost.value_or(100.0) * attacker_buff_mul("deploy_cost_mul", team);
  if (state.money < cost) return;
  state.money -= cost;
  ++state.order_i;
  const GroundPoint at = _ai_spawn_pos(team);
  const double facing = _is_attacker(team) ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  spawn_unit(type->id, at.x, at.z, team, facing);
}

std::string Game::_ai_team_side(int team) const { return team_roster_sides[static_cast<std::size_t>(side_code(team))]; }

// Attackers arrive 150 to 500 metres from the rally point in a random direction. Defenders arrive
// inside an objective with owner 1, at 0.25 to 0.7 of its radius: 50 to 140 metres for a radius of
// 200. Without objectives they use the rally point. _safe_spawn has the last word on the position.
GroundPoint Game::_ai_spawn_pos(int team) {
  GroundPoint point = rally;
  if (_is_attacker(team)) {
    const double angle = TWO_PI * rng.randf();
    const double dist = rng.randf_range(150.0f, 500.0f);
    point = {rally.x + std::cos(angle) * dist, rally.z + std::sin(angle) * dist};
  } else if (!objectives.empty()) {
    std::vector<const Objective*> held;
    for (const Objective& objective : objectives) {
      if (objective.owner == 1) held.push_back(&objective);
    }
    // When no objective has owner 1, each one is a candidate, so the modulo below never divides by
    // zero.
    if (held.empty()) {
      for (const Objective& objective : objectives) held.push_back(&objective);
    }
    const Objective& pick = *held[rng.randi() % held.size()];
    const double angle = TWO_PI * rng.randf();
    const double dist = (0.25 + rng.randf() * 0.45) * pick.r;
    point = {pick.x + std::cos(angle) * dist, pick.z + std::sin(angle) * dist};
  }
  return _safe_spawn(point.x, point.z);
}

// Scans the living enemies whether or not they are spotted; the strict comparison keeps the first
// on equal distances, and the result is null when there is none.
Unit* Game::_nearest_enemy_unit(const Unit& unit) {
  Unit* best = nullptr;
  double best_d = std::numeric_limits<double>::infinity();
  for (Unit& other : units) {
    if (other.dead || !_is_enemy_team(unit.team, other.team)) continue;
    const double d = planar_distance(unit, other);
    if (d < best_d) {
      best_d = d;
      best = &other;
    }
  }
  return best;
}

// Orders at most one idle inf or mg unit per team into a garrison each pass.
void Game::_ai_garrison_pass() {
  for (const auto& [team, state] : ai_states) {
    std::vector<Unit*> idle_infantry;
    for (Unit& unit : units) {
      if (unit.dead || unit.team != team || unit.garrison || unit.riding || !is_idle(unit)) continue;
      const std::string kind = unit.type->kind_key();
      if (kind == "inf" || kind == "mg") idle_infantry.push_back(&unit);
    }
    if (idle_infantry.empty()) continue;
    Unit* pick = idle_infantry[rng.randi() % idle_infantry.size()];
    if (!nearest_garrison(pick)) continue;
    enter_garrison(pick, rng.randf() < 0.55f ? 2 : 1);
  }
}

// Transports go first because they mark the squads they are coming for; the second loop then
// leaves those squads where they are. The marks are cleared at the start of each pass, so a squad
// whose transport is lost is free again.
void Game::_ai_manoeuvre(int team) {
  std::vector<Unit*> own;
  for (Unit& unit : units) {
    if (unit.dead || unit.team != team) continue;
    unit.ai_wait_transport = false;
    if (!can_command(team)) own.push_back(&unit);
  }
  for (Unit* unit : own) {
    if (is_transport(unit) && !unit->garrison) _ai_drive_transport(*unit);
  }
  for (Unit* unit : own) {
    const std::string kind = unit->type->kind_key();
    if (_is_fire_support_unit(unit) || kind == "radar" || kind == "ew") continue;
    if (unit->garrison || unit->riding || unit->ai_wait_transport || is_transport(unit) || !is_idle(*unit)) continue;
    _ai_move_fighter(*unit);
  }
}

void Game::_ai_drive_transport(Unit& vehicle) {
  if (vehicle.carry.empty()) {
    Unit* squad = nullptr;
    // The starting value doubles as the search limit: squads 700 metres away or farther are not
    // considered.
    double squad_d = 700.0;
    for (Unit& unit : units) {
      if (unit.dead || unit.team != vehicle.team || unit.garrison || unit.riding) continue;
      if (!is_squad_kind(unit.type->kind_key())) continue;
      const double d = planar_distance(vehicle, unit);
      if (d < squad_d) {
        squad_d = d;
        squad = &unit;
      }
    }
    if (squad) {
      squad->ai_wait_transport = true;
      if (squad_d < 85.0) {
        if (board_transport(squad, &vehicle)) squad->ai_wait_transport = false;
      } else if (is_idle(vehicle)) {
        const double jx = rng.randf_range(-15.0f, 15.0f);
        const double jz = rng.randf_range(-15.0f, 15.0f);
        _set_move_target(vehicle, _clamp_inside(squad->x + jx, EDGE_MARGIN), _clamp_inside(squad->z + jz, EDGE_MARGIN),
                         40.0);
      }
      return;
    }
    if (!is_idle(vehicle)) return;
    const Unit* enemy = _nearest_enemy_unit(vehicle);
    if (!enemy) return;
    const double d = planar_distance(vehicle, *enemy);
    if (d <= 500.0) return;
    const GroundPoint to = short_of(vehicle, *enemy, 0.4 * d);
    _set_move_target(vehicle, _clamp_inside(to.x, EDGE_MARGIN), _clamp_inside(to.z, EDGE_MARGIN), 95.0);
    return;
  }
  const Unit* enemy = _nearest_enemy_unit(vehicle);
  if (!enemy) return;
  const bool has_target = vehicle.target && !vehicle.target->dead;
  // A loaded vehicle unloads within 700 metres of an enemy or once it has a living target. The
  // move below aims for 350 metres, so the unloading line is normally crossed on the way.
  if (planar_distance(vehicle, *enemy) <= 700.0 || has_target) {
    unload_transport(&vehicle);
  } else if (is_idle(vehicle)) {
    const GroundPoint to = short_of(vehicle, *enemy, 350.0);
    _set_move_target(vehicle, _clamp_inside(to.x, EDGE_MARGIN), _clamp_inside(to.z, EDGE_MARGIN), 80.0);
  }
}

// Picks a destination by distance to the nearest enemy: beyond 2500 metres the enemy's position,
// from there down to 330 a point 300 short of it, and closer in a flanking point 230 metres from
// it.
void Game::_ai_move_fighter(Unit& unit) {
  const Unit* enemy = _nearest_enemy_unit(unit);
  if (!enemy) return;
  const double d = planar_distance(unit, *enemy);
  GroundPoint dest{enemy->x, enemy->z};
  if (d <= 2500.0) {
    if (unit.target && !unit.target->dead) return;
    if (d > 330.0) {
      dest = short_of(unit, *enemy, 300.0);
    } else {
      const double side = unit.nid % 2 == 0 ? 1.0 : -1.0;
      // The unit's own bearing from the enemy is turned by 0.7 to 1.4 radians, about 40 to 80
      // degrees; even and odd nids turn opposite ways, so a group closes in from both sides.
      const double heading = std::atan2(unit.x - enemy->x, unit.z - enemy->z) + side * rng.randf_range(0.7f, 1.4f);
      dest = {enemy->x + std::sin(heading) * 230.0, enemy->z + std::cos(heading) * 230.0};
    }
  }
  // Short hops are skipped: at 400 metres the point 300 short of the enemy is only 100 away, so
  // the unit stays.
  if (std::hypot(dest.x - unit.x, dest.z - unit.z) <= 110.0) return;
  const double jx = rng.randf_range(-50.0f, 50.0f);
  const double jz = rng.randf_range(-50.0f, 50.0f);
  _set_move_target(unit, _clamp_inside(dest.x + jx, EDGE_MARGIN), _clamp_inside(dest.z + jz, EDGE_MARGIN), 95.0);
}

}  // namespace quarn
