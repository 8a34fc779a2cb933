#include <algorithm>
#include <utility>

#include "arms/air_operations.h"
#include "sim/game.h"

namespace quarn {

namespace {

// Texts go in as their length and character codes.
void add_text(std::vector<double>& values, std::string_view text) {
  values.push_back(static_cast<double>(text.size()));
  for (const char c : text) values.push_back(static_cast<double>(static_cast<unsigned char>(c)));
}

}  // namespace

std::vector<double> AirOperations::state_values() const {
  std::vector<double> values{static_cast<double>(_nid), static_cast<double>(aircraft.size())};
  for (const auto& craft : aircraft) {
    add_text(values, craft->id);
    add_text(values, craft->state);
    for (double v : {static_cast<double>(craft->team), craft->x, craft->y, craft->z, craft->heading, craft->speed,
                     craft->hp, craft->fuel, static_cast<double>(craft->flares), static_cast<double>(craft->chaff),
                     craft->flare_t, craft->chaff_t, craft->rwr_t, craft->nav_toast_t, craft->aim.x, craft->aim.z,
                     craft->dead ? 1.0 : 0.0, craft->target_unit ? static_cast<double>(craft->target_unit->nid) : 0.0}) {
      values.push_back(v);
    }
    add_text(values, craft->target_air.kind);
    add_text(values, craft->target_air.id);
    values.push_back(craft->target_air.unit ? static_cast<double>(craft->target_air.unit->nid) : 0.0);
    for (const AirWeapon& weapon : craft->weapons) {
      values.push_back(static_cast<double>(weapon.ammo));
      values.push_back(weapon.cd);
    }
  }
  for (const auto& entries : fleet) {
    for (const auto& [type_id, entry] : entries) {
      add_text(values, type_id);
      values.push_back(static_cast<double>(entry.lost));
      values.insert(values.end(), entry.returning.begin(), entry.returning.end());
    }
  }
  for (const AirStats& stats : team_stats) {
    for (int v : {stats.sorties, stats.lost, stats.crash, stats.returns, stats.bombs, stats.aam_fired, stats.arm_fired,
                  stats.arm_hit, stats.arm_missed, stats.sam_fired, stats.heli_aam_fired, stats.heli_rockets, stats.hits,
                  stats.kills, stats.evaded}) {
      values.push_back(static_cast<double>(v));
    }
    values.push_back(stats.heli_rearm_s);
  }
  // Trail ids are left out: missiles take them only where effects are shown.
  values.push_back(static_cast<double>(in_flight.size()));
  for (const AirMissile& missile : in_flight) {
    add_text(values, missile.kind);
    add_text(values, missile.seeker);
    add_text(values, missile.target_kind);
    add_text(values, missile.target_id);
    for (double v : {static_cast<double>(missile.team), missile.target_unit ? static_cast<double>(missile.target_unit->nid) : 0.0,
                     missile.x, missile.z, missile.y0, missile.t, missile.T, missile.dmg, missile.cm_done ? 1.0 : 0.0,
                     missile.lost_lock ? 1.0 : 0.0}) {
      values.push_back(v);
    }
  }
  values.push_back(static_cast<double>(bombs.size()));
  for (const AirBomb& bomb : bombs) {
    add_text(values, bomb.ammo);
    for (double v : {static_cast<double>(bomb.team), bomb.x, bomb.z, bomb.power, bomb.timer, bomb.gps ? 1.0 : 0.0}) {
      values.push_back(v);
    }
  }
  return values;
}

std::vector<const AirMissile*> AirOperations::missiles() const {
  std::vector<const AirMissile*> found;
  found.reserve(in_flight.size());
  for (const AirMissile& missile : in_flight) found.push_back(&missile);
  return found;
}

void AirOperations::_launch_missile(AirMissile missile) { in_flight.push_back(std::move(missile)); }

std::string AirOperations::_next_trail_id(std::string_view prefix) {
  return std::string(prefix) + std::to_string(++_trail_nid);
}

void AirOperations::_release_bomb(AirBomb bomb) {
  if (bomb.from) bomb.tid = _next_trail_id("ab");
  bombs.push_back(std::move(bomb));
}

}  // namespace quarn
