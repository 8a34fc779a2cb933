/*
 * Keeps each team's plane fleet and turns a launch request into a flying aircraft. Setup fills the
 * fleets from the map roster; from then on availability is worked out on demand from the fleet
 * entry, its rearm times and the aircraft list, so adding a record to that list is what uses up an
 * airframe. Query and launch share one check, and the launch charges the price that check
 * returned. Helpers that read the battle pointer untested, such as the corridor and aim ones, need
 * setup to have run.
 */
#include "arms/air_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arms/air_tables.h"
#include "sim/fire_support_arm.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// A team flies the planes of its roster side, as its ground forces are bought.
std::string side_of(const Game& game, int team) { return game._ai_team_side(team); }

bool is_plane(const UnitType& type) { return type.category() == "plane"; }

// Rounds up, so 12.1 is shown as 13 and a displayed price is not below the one required. The
// format must take one %d, because the value is passed as an int; text beyond 63 bytes is cut off.
std::string whole(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<int>(std::ceil(value)));
  return text;
}

}  // namespace

void AirOperations::clear() {
  if (game_) {
    // Models are reached through the records, so this has to come before the list is emptied.
    for (const auto& craft : aircraft_) game_->_free_mesh(craft->mesh);
  }
  aircraft_.clear();
  in_flight_.clear();
  bombs_.clear();
  selected_.clear();
}

void AirOperations::setup(Game& battle) {
  // Runs while game_ still points at the previous battle, so the old models are released there and
  // not through the new one.
  clear();
  game_ = &battle;
  nid_ = 0;
  trail_nid_ = 0;
  for (int team = 0; team < TEAMS; ++team) {
    team_stats_[static_cast<std::size_t>(team)] = {};
    auto& entries = fleet_[static_cast<std::size_t>(team)];
    entries.clear();
    // Tested after the resets above, so a battle without map data starts with empty fleets instead
    // of keeping the last battle's.
    if (!game_->map_data) continue;
    const std::string side = side_of(*game_, team);
    for (const UnitType& type : game_->map_data->roster) {
      if (is_plane(type) && type.side.value_or("") == side) entries[type.id] = FleetEntry{type.avail.value_or(2), 0, {}};
    }
  }
  for (Unit& unit : game_->units) {
    if (!unit.dead && unit.type && unit.type->kind_key() == "heli") _init_heli_cm(unit);
  }
}

bool AirOperations::_is_enemy(int a, int b) const { return game_ && Game::_is_enemy_team(a, b); }

bool AirOperations::_player_ctrl(int team) const {
  return game_ && (team == game_->player_team || game_->can_command(team));
}

void AirOperations::_add_log(int team, std::string_view text) {
  if (game_ && game_->support) game_->support->add_log(text, team);
}

// Points off the map take the height of the nearest edge point, which matters because a corridor's
// entry can lie outside the map.
double AirOperations::_safe_gy(double x, double z) const {
  if (!game_ || !game_->map_data) return 0.0;
  return game_->map_data->gy(std::clamp(x, 0.0, game_->map_size), std::clamp(z, 0.0, game_->map_size));
}

// On a map of size 1000, (-5, 980) becomes (60, 940). The size must be at least 120, since
// std::clamp needs a lower bound that does not exceed the upper.
GroundPoint AirOperations::_clamp_aim(double x, double z) const {
  const double far = game_->map_size - 60.0;
  return {std::clamp(x, 60.0, far), std::clamp(z, 60.0, far)};
}

// Null means an invalid team or a type outside its fleet, and callers treat that as no airframes.
// The pointer does not survive the next setup, which clears the map.
const FleetEntry* AirOperations::fleet_entry(int team, std::string_view type_id) const {
  if (team < 0 || team >= TEAMS) return nullptr;
  const auto& entries = fleet_[static_cast<std::size_t>(team)];
  const auto it = entries.find(type_id);
  return it == entries.end() ? nullptr : &it->second;
}

AirStats AirOperations::get_stats(int team) const {
  return team < 0 || team >= TEAMS ? AirStats{} : team_stats_[static_cast<std::size_t>(team)];
}

void AirOperations::_prune_fleet() {
  if (!game_) return;
  for (auto& entries : fleet_) {
    for (auto& [type_id, entry] : entries) {
      // Same boundary as in available_count, which counts times later than the clock, so pruning
      // shortens the list without changing that count.
      std::erase_if(entry.returning, [&](double ready) { return ready <= game_->clock; });
    }
  }
}

int AirOperations::_inflight_count(int team, std::string_view type_id) const {
  return static_cast<int>(std::count_if(aircraft_.begin(), aircraft_.end(), [&](const auto& craft) {
    return craft->team == team && craft->type_id == type_id && !craft->dead;
  }));
}

// Airframes whose rearm time has passed count as ready, whether or not the tick has pruned them yet.
int AirOperations::available_count(int team, std::string_view type_id) const {
  const FleetEntry* entry = fleet_entry(team, type_id);
  if (!entry) return 0;
  const auto rearming = std::count_if(entry->returning.begin(), entry->returning.end(),
                                      [&](double ready) { return ready > game_->clock; });
  // With 4 airframes, 1 lost, 1 rearming and 1 in the air, 1 is ready. The floor matters because
  // check_launch tests for exactly 0, which a negative count would slip past.
  return std::max(0, entry->total - entry->lost - static_cast<int>(rearming) - _inflight_count(team, type_id));
}

double AirOperations::rearm_eta(int team, std::string_view type_id) const {
  const FleetEntry* entry = fleet_entry(team, type_id);
  if (!entry) return 0.0;
  // Zero stands for nothing found yet and cannot be a real wait, as times not later than the clock
  // are skipped. At clock 100 with times 90, 130 and 115, 130 gives 30 and 115 lowers it to 15.
  double soonest = 0.0;
  for (double ready : entry->returning) {
    if (ready > game_->clock && (soonest == 0.0 || ready - game_->clock < soonest)) soonest = ready - game_->clock;
  }
  return soonest;
}

double AirOperations::_launch_cost(int team, const UnitType& type) const {
  return type.cost.value_or(200.0) * game_->attacker_buff_mul("air_cost_mul", team);
}

std::vector<AirOption> AirOperations::get_options(int team) const {
  std::vector<AirOption> options;
  if (!game_ || !game_->map_data) return options;
  std::vector<std::string> offered;
  if (team == game_->local_team || game_->team_deck.contains(team)) {
    for (const DeckCard& card : game_->_team_deck_of(team).cards("plane")) offered.push_back(card.id);
  } else {
    const std::string side = side_of(*game_, team);
    for (const UnitType& type : game_->map_data->roster) {
      if (is_plane(type) && type.side.value_or("") == side) offered.push_back(type.id);
    }
  }
  for (const std::string& type_id : offered) {
    const UnitType* type = game_->map_data->unit_type(type_id);
    if (!type) continue;
    AirOption option;
    option.type_id = type_id;
    option.name = type->name_or_id();
    option.cost = _launch_cost(team, *type);
    option.avail = available_count(team, type_id);
    // The type's nominal count, which losses do not reduce. A deck card missing from the team's
    // fleet is still listed, with avail 0.
    option.total = type->avail.value_or(2);
    const FleetEntry* entry = fleet_entry(team, type_id);
    option.lost = entry ? entry->lost : 0;
    option.rearm_eta = rearm_eta(team, type_id);
    for (const LoadoutDef& loadout : LOADOUTS(type_id)) {
      option.loadouts.push_back({loadout.id, loadout.name, loadout.short_name, loadout.desc});
    }
    options.push_back(std::move(option));
  }
  return options;
}

// Reports the first failing condition and changes nothing, so it can be asked at any time. On
// success the returned loadout pointer leads into the static table and outlives the call.
LaunchCheck AirOperations::check_launch(int team, std::string_view type_id, std::string_view loadout_id) const {
  auto refuse = [](std::string error) { return LaunchCheck{false, std::move(error), 0.0, nullptr, nullptr}; };
  if (!game_) return refuse("未初始化");
  if (game_->ended) return refuse("战斗已结束");
  if (game_->phase != BattlePhase::fight) return refuse("仅作战阶段可呼叫空军出击");
  if (game_->tutorial_mode) return refuse("教程中不开放空军");
  const UnitType* type = game_->map_data ? game_->map_data->unit_type(type_id) : nullptr;
  if (!type || !is_plane(*type)) return refuse("不是固定翼战机");
  const auto& loadouts = LOADOUTS(type_id);
  const auto loadout = std::find_if(loadouts.begin(), loadouts.end(), [&](const auto& l) { return l.id == loadout_id; });
  if (loadout == loadouts.end()) return refuse("该机型没有此挂载");
  if (available_count(team, type_id) == 0) {
    // A wait of 0 means nothing is rearming, so there is no countdown to show: the airframes are
    // in the air or lost, or the fleet has none.
    const double eta = rearm_eta(team, type_id);
    return refuse(eta > 0.0 ? whole("机队返航装填中（%d 秒）", eta) : "该机型已无可出动架次");
  }
  const double cost = _launch_cost(team, *type);
  if (game_->_team_money_of(team) < cost) return refuse(whole("战场点数不足（需要 %d 点）", cost));
  return {true, "", cost, type, &*loadout};
}

ArmAnswer AirOperations::can_launch(int team, std::string_view type_id, std::string_view loadout_id) const {
  const LaunchCheck check = check_launch(team, type_id, loadout_id);
  return {check.ok, check.error};
}

ArmAnswer AirOperations::launch(int team, std::string_view type_id, std::string_view loadout_id, double x, double z) {
  const LaunchResult result = launch_sortie(team, type_id, loadout_id, x, z);
  return {result.ok, result.error};
}

// Both points lie on the line from the map centre towards the team's anchor. On a map of size 2000
// with the anchor at (200, 1000), the direction is (-1, 0), the first point has x = 1000 - 1240 =
// -240, off the map, and the second x = 1000 - 980 = 20, just inside.
AirCorridor AirOperations::_corridor(int team) const {
  const double size = game_->map_size;
  const GroundPoint centre{size / 2.0, size / 2.0};
  const GroundPoint anchor =
      Game::_is_attacker(team) ? game_->rally : game_->defender_held_centre().value_or(game_->rally);
  const double dx = anchor.x - centre.x;
  const double dz = anchor.z - centre.z;
  const double length = std::hypot(dx, dz);
  // An anchor practically on the centre gives no usable direction, and a zero length would break
  // the division.
  const GroundPoint dir = length < 1.0 ? GroundPoint{-1.0, 0.0} : GroundPoint{dx / length, dz / length};
  return {{centre.x + dir.x * 0.62 * size, centre.z + dir.z * 0.62 * size},
          {centre.x + dir.x * 0.49 * size, centre.z + dir.z * 0.49 * size},
          dir};
}

LaunchResult AirOperations::launch_sortie(int team, std::string_view type_id, std::string_view loadout_id, double x,
                                          double z) {
  _prune_fleet();
  const LaunchCheck check = check_launch(team, type_id, loadout_id);
  if (!check.ok) return {false, check.error, nullptr, 0.0};
  game_->_team_spend(team, check.cost);
  const AirFrame& frame = FRAMES(type_id);
  const AirCorridor corridor = _corridor(team);
  const GroundPoint aim = _clamp_aim(x, z);
  // Raised only once the check has passed, so a refused request uses up no id.
  ++nid_;

  auto craft = std::make_unique<Aircraft>();
  craft->id = "AIR" + std::to_string(nid_);
  craft->team = team;
  craft->type_id = type_id;
  craft->loadout_id = check.loadout->id;
  craft->loadout_name = check.loadout->name;
  craft->name = check.def->name_or_id();
  craft->mission = check.loadout->mission.empty() ? "strike" : check.loadout->mission;
  craft->x = corridor.entry.x;
  craft->z = corridor.entry.z;
  // With x as the first argument, heading 0 points along +z and an aim due +x gives a quarter
  // turn.
  craft->heading = std::atan2(aim.x - craft->x, aim.z - craft->z);
  craft->speed = craft->cruise = frame.speed;
  craft->turn = frame.turn;
  craft->alt = frame.alt;
  craft->hp = craft->max_hp = frame.hp;
  craft->fuel = craft->max_fuel = frame.fuel;
  craft->flares = frame.flares;
  craft->chaff = frame.chaff;
  craft->stealth = frame.stealth;
  craft->weapons = check.loadout->weapons;
  for (AirWeapon& weapon : craft->weapons) {
    weapon.cd = 0.0;
    // Records the full load before any shot lowers ammo; the weapons are the aircraft's own copy,
    // so the loadout table stays unchanged.
    weapon.ammo_max = weapon.ammo;
  }
  craft->aim = aim;
  craft->rearm = frame.rearm;
  craft->exit = corridor.exit;
  craft->mesh = game_->_flying_model(*check.def);
  craft->y = _safe_gy(craft->x, craft->z) + craft->alt;
  _sync_mesh(*craft);
  // The move leaves craft null, so the code below works through this reference. It stays valid as
  // the list grows, because the list holds pointers.
  Aircraft& added = *aircraft_.emplace_back(std::move(craft));

  game_->_sfx("jet_pass", 0.55, GroundPoint{added.x, added.z}, 2800.0);
  ++team_stats_[static_cast<std::size_t>(team)].sorties;
  const bool controlled = _player_ctrl(team);
  if (controlled) {
    // Straight-line estimate, at least 1: a distance of 2100 at speed 105 gives 20.
    const double eta = std::max(1.0, std::ceil(std::hypot(aim.x - added.x, aim.z - added.z) / added.speed));
    game_->_toast(added.name + " 出击 · " + added.loadout_name + " · 目标区域 ETA " + whole("%d", eta) + " 秒");
    game_->_sfx("jet", 0.8);
  }
  char where[64];
  std::snprintf(where, sizeof where, "%.0f,%.0f", aim.x, aim.z);
  _add_log(team, "空军出击：" + added.name + " · " + added.loadout_name + " → 目标区 " + where);
  // The selection is local, so a launch executed online while player_team differs from local_team
  // must not move it.
  const bool other_seat = game_->online_net_exec && game_->player_team != game_->local_team;
  if (controlled && !other_seat) selected_ = added.id;
  return {true, "", &added, check.cost};
}

}  // namespace quarn
