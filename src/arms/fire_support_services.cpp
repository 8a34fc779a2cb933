#include <algorithm>
#include <cmath>

#include "arms/fire_support.h"
#include "arms/fire_support_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double ATTACKER_SUPPLY_R = 450.0;
constexpr double DEFENDER_SUPPLY_MIN_R = 350.0;
constexpr double RESUPPLY_RATE = 0.12;  // rounds per second
constexpr double ILLUM_REVEAL = 0.45;   // s
constexpr double ILLUM_DEFAULT_R = 400.0;

double defender_supply_r(const Objective& objective) { return std::max(DEFENDER_SUPPLY_MIN_R, 0.75 * objective.r); }

}  // namespace

// ---- Supply.

bool FireSupport::_near_supply(int team, double x, double z) const {
  if (!game_) return false;
  if (Game::_is_attacker(team)) return std::hypot(x - game_->rally.x, z - game_->rally.z) <= ATTACKER_SUPPLY_R;
  return std::any_of(game_->objectives.begin(), game_->objectives.end(), [&](const Objective& objective) {
    return objective.owner == team && std::hypot(x - objective.x, z - objective.z) <= defender_supply_r(objective);
  });
}

bool FireSupport::is_near_supply(const Unit* unit) const {
  return unit && !unit->dead && _near_supply(unit->team, unit->x, unit->z);
}

std::vector<GroundPoint> FireSupport::get_supply_points(int team) const {
  std::vector<GroundPoint> points;
  if (!game_) return points;
  if (Game::_is_attacker(team)) return {game_->rally};
  for (const Objective& objective : game_->objectives) {
    if (objective.owner == team) points.push_back({objective.x, objective.z});
  }
  return points;
}

void FireSupport::_tick_resupply(double dt) {
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.riding || unit.garrison || unit.moving) continue;
    if (!SUPPORT_KINDS.contains(unit.type->kind_key()) || unit.rounds >= unit.rounds_max) continue;
    if (!_near_supply(unit.team, unit.x, unit.z)) continue;
    unit.rounds = std::min(unit.rounds_max, unit.rounds + RESUPPLY_RATE * dt);
  }
}

// ---- Illumination.

void FireSupport::add_illum(double x, double z, double r, double duration) {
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
    if (zone.ttl <= TIME_SLACK) {
      illum_zones.erase(illum_zones.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    for (Unit& unit : game_->units) {
      if (unit.dead || std::hypot(unit.x - zone.x, unit.z - zone.z) > zone.r) continue;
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

std::vector<double> FireSupport::state_values() const {
  std::vector<double> values{static_cast<double>(mission_seq_)};
  for (const auto& [team, assets] : offmap_) {
    for (const OffmapAsset& asset : assets) {
      values.push_back(asset.cooldown);
      for (const auto& [key, stock] : asset.stocks) values.push_back(stock);
    }
  }
  for (const auto* list : {&missions, &history}) {
    values.push_back(static_cast<double>(list->size()));
    for (const auto& mission : *list) {
      for (double v : {mission->tx, mission->tz, mission->end_t, static_cast<double>(mission->next_i),
                       static_cast<double>(mission->impacts), static_cast<double>(mission->hits_so_far),
                       static_cast<double>(mission->kills_so_far), static_cast<double>(mission->intercepted_count)}) {
        values.push_back(v);
      }
      for (const FireShot& shot : mission->shots) {
        for (double v : {shot.launch_t, shot.cep, shot.sheaf.x, shot.sheaf.z}) values.push_back(v);
      }
    }
  }
  for (const RadarEvent& event : radar_events) {
    for (double v : {event.x, event.z, event.t_detect}) values.push_back(v);
  }
  for (const CbContact& contact : cb_contacts) {
    for (double v : {contact.x, contact.z, contact.ttl}) values.push_back(v);
  }
  for (const RadarWarning& warning : warnings) {
    for (double v : {warning.x, warning.z, warning.warn_t, warning.delivered ? 1.0 : 0.0}) values.push_back(v);
  }
  for (const IllumZone& zone : illum_zones) {
    for (double v : {zone.x, zone.z, zone.r, zone.ttl}) values.push_back(v);
  }
  return values;
}

}  // namespace quarn
