/*
 * Decides where guns can refill and refills them, keeps illumination zones alive, and stores the
 * radio log and team counters. Supply and light each have one point test that other code asks,
 * _near_supply and _in_illum, next to a tick that acts on units. Log, zones and counters live in
 * the shared object and are copied out to callers, so a caller cannot change them.
 */
#include <algorithm>
#include <cmath>

#include "arms/fire_support.h"
#include "arms/fire_support_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"
#include "sim/state_digest.h"

namespace quarn {

namespace {

constexpr double ATTACKER_SUPPLY_R = 450.0;
constexpr double DEFENDER_SUPPLY_MIN_R = 350.0;
constexpr double RESUPPLY_RATE = 0.12;  // rounds per second
constexpr double ILLUM_REVEAL = 0.45;   // s
constexpr double ILLUM_DEFAULT_R = 400.0;

// Three quarters of the objective's radius, but at least 350 m: a radius of 600 gives 450, a
// radius of 400 gives 350 rather than 300.
double defender_supply_r(const Objective& objective) { return std::max(DEFENDER_SUPPLY_MIN_R, 0.75 * objective.r); }

}  // namespace

// ---- Supply.

bool FireSupport::_near_supply(int team, double x, double z) const {
  if (!game_) return false;
  // Attackers refill only around the rally point, even when they own objectives; other teams need
  // an objective they own.
  if (Game::_is_attacker(team)) return std::hypot(x - game_->rally.x, z - game_->rally.z) <= ATTACKER_SUPPLY_R;
  return std::any_of(game_->objectives.begin(), game_->objectives.end(), [&](const Objective& objective) {
    return objective.owner == team && std::hypot(x - objective.x, z - objective.z) <= defender_supply_r(objective);
  });
}

bool FireSupport::is_near_supply(const Unit* unit) const {
  return unit && !unit->dead && _near_supply(unit->team, unit->x, unit->z);
}

std::vector<SupplyPoint> FireSupport::get_supply_points(int team) const {
  std::vector<SupplyPoint> points;
  if (!game_) return points;
  // Must follow the same rule and radii as _near_supply, or the circles reported would differ from
  // where guns really refill.
  if (Game::_is_attacker(team)) return {{game_->rally.x, game_->rally.z, ATTACKER_SUPPLY_R}};
  for (const Objective& objective : game_->objectives) {
    if (objective.owner == team) points.push_back({objective.x, objective.z, defender_supply_r(objective)});
  }
  return points;
}

void FireSupport::_tick_resupply(double dt) {
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.riding || unit.garrison || unit.moving) continue;
    if (!SUPPORT_KINDS.contains(unit.type->kind_key()) || unit.rounds >= unit.rounds_max) continue;
    if (!_near_supply(unit.team, unit.x, unit.z)) continue;
    // Rounds are fractional and build up over ticks; at 0.12 per second one full round takes a
    // little over 8 s.
    unit.rounds = std::min(unit.rounds_max, unit.rounds + RESUPPLY_RATE * dt);
  }
}

// ---- Illumination.

void FireSupport::add_illum(double x, double z, double r, double duration) {
  // The duration goes in twice, once as the time that counts down and once as the full length.
  illum_zones.push_back({x, z, r, duration, duration});
}

bool FireSupport::_in_illum(double x, double z) const {
  return std::any_of(illum_zones.begin(), illum_zones.end(), [&](const IllumZone& zone) {
    return zone.ttl > 0.0 && std::hypot(zone.x - x, zone.z - z) <= (zone.r > 0.0 ? zone.r : ILLUM_DEFAULT_R);
  });
}

std::vector<IllumZone> FireSupport::get_illum_zones() const { return illum_zones; }

void FireSupport::_tick_illum(double dt) {
  for (std::size_t i = illum_zones.size(); i-- > 0;) {
    IllumZone& zone = illum_zones[i];
    zone.ttl -= dt;
    // An expired zone is removed before the reveal below, so it lights nothing in its last tick.
    if (zone.ttl <= TIME_SLACK) {
      illum_zones.erase(illum_zones.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    for (Unit& unit : game_->units) {
      if (unit.dead || std::hypot(unit.x - zone.x, unit.z - zone.z) > zone.r) continue;
      // Applies to units of both sides. The short reveal is renewed each tick and fades soon after
      // a unit leaves the light; max keeps a longer reveal from another cause.
      unit.revealed = std::max(unit.revealed, ILLUM_REVEAL);
    }
  }
}

// ---- Radio log and statistics.

void FireSupport::add_log(std::string_view text, int team) {
  log_entries.push_back({game_ ? game_->clock : 0.0, team, std::string(text)});
  while (log_entries.size() > LOG_MAX) log_entries.pop_front();
}

std::vector<RadioLogEntry> FireSupport::get_log(int team, int limit) const {
  std::vector<RadioLogEntry> list;
  // Collects the newest matching lines from the back, then the reverse below puts them in time
  // order. A limit of zero or less gives an empty list.
  for (auto it = log_entries.rbegin(); it != log_entries.rend() && static_cast<int>(list.size()) < limit; ++it) {
    if (it->team == team) list.push_back(*it);
  }
  std::reverse(list.begin(), list.end());
  return list;
}

void FireSupport::_team_stat_add(int team, int SupportTeamStats::*key, int amount) { stats_[team].*key += amount; }

SupportTeamStats FireSupport::get_team_stats(int team) const {
  const auto it = stats_.find(team);
  return it == stats_.end() ? SupportTeamStats{} : it->second;
}

void FireSupport::digest(StateDigest& into) const { into.add_fields(*this); }

}  // namespace quarn
