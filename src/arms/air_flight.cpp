/*
 * Flies the aircraft of both fleets and settles what becomes of them when they land, run dry or
 * are shot down. The battle tick handles helicopters and unit timers first, then aircraft, air
 * defence, missiles and bombs, so a missile launched in an early step already advances in the same
 * tick. An aircraft's state string picks its path: "rtb" steers to the exit point, anything else
 * goes to the mission steering. Landing and loss both write to the fleet entry before the record
 * leaves the list, and after that no reference to the aircraft may be used.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "arms/air_operations.h"
#include "arms/air_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

// Does nothing outside the fight phase or once the battle has ended, so cooldowns, fuel and
// missiles stand still there too.
void AirOperations::tick(double dt) {
  if (!game_ || game_->phase != BattlePhase::fight || game_->ended) return;
  _prune_fleet();
  for (Unit& unit : game_->units) {
    if (unit.dead) continue;
    if (unit.type && unit.type->kind_key() == "heli") {
      _init_heli_cm(unit);
      _tick_heli_air(unit, dt);
      if (game_->vfx) game_->vfx->feed_trail("heli_" + std::to_string(unit.nid), {unit.x, unit.y + 8.0, unit.z}, "heli", "");
    }
    // These timers run for each living unit, not just helicopters.
    for (double* timer : {&unit.air_cd, &unit.air_flare_t, &unit.air_chaff_t, &unit.air_rwr_t}) count_down(*timer, dt);
  }
  // Runs from back to front because ticking an aircraft can erase it. The records that shift down
  // have been handled already, so none is skipped or ticked twice.
  for (std::size_t i = aircraft_.size(); i-- > 0;) {
    Aircraft& craft = *aircraft_[i];
    if (craft.dead) {
      _remove_aircraft(craft);
      continue;
    }
    // The id is copied because the aircraft may be gone after its tick. If the aircraft at index 0
    // of two lands, index 0 then holds the other one; the ids differ, so craft is not read again.
    const std::string id = craft.id;
    _tick_aircraft(craft, dt);
    // Landing, a loss or an empty tank takes the record out of the list, and its model with it.
    const bool still_flying = i < aircraft_.size() && aircraft_[i]->id == id && !aircraft_[i]->dead;
    if (still_flying && craft.mesh && game_->vfx) game_->vfx->feed_trail("ac_" + id, {craft.x, craft.y, craft.z}, "jet", "");
  }
  _tick_air_defense(dt);
  _tick_missiles(dt);
  _tick_bombs(dt);
}

// May return an aircraft already marked dead; callers that need a living one go through _live.
Aircraft* AirOperations::_in_air(std::string_view id) const {
  for (const auto& craft : aircraft_) {
    if (craft->id == id) return craft.get();
  }
  return nullptr;
}

Aircraft* AirOperations::_live(std::string_view id) const {
  Aircraft* craft = _in_air(id);
  return craft && !craft->dead ? craft : nullptr;
}

const Aircraft* AirOperations::aircraft_by_id(std::string_view id) const { return _live(id); }

std::vector<const Aircraft*> AirOperations::get_aircraft(int team) const {
  std::vector<const Aircraft*> found;
  for (const auto& craft : aircraft_) {
    // A negative team asks for the aircraft of all teams.
    if (!craft->dead && (team < 0 || craft->team == team)) found.push_back(craft.get());
  }
  return found;
}

const Aircraft* AirOperations::get_selected_air() const { return selected_.empty() ? nullptr : aircraft_by_id(selected_); }

// Only aircraft of a team the player may command can be selected, online or not.
bool AirOperations::select(std::string_view aircraft_id) {
  // A refused selection leaves the previous one in place.
  const Aircraft* craft = _in_air(aircraft_id);
  if (!craft || !_player_ctrl(craft->team)) return false;
  selected_ = craft->id;
  return true;
}

int AirOperations::aircraft_team(std::string_view aircraft_id) const {
  const Aircraft* craft = _in_air(aircraft_id);
  return craft ? craft->team : -1;
}

bool AirOperations::order_move(std::string_view aircraft_id, double x, double z) {
  // Setting "ingress" also cancels a return in progress. The next tick turns the aircraft back to
  // "rtb" if its fuel is within the margin or its weapons are empty.
  Aircraft* craft = _in_air(aircraft_id);
  if (!craft) return false;
  craft->aim = _clamp_aim(x, z);
  craft->state = "ingress";
  return true;
}

bool AirOperations::order_rtb(std::string_view aircraft_id) {
  Aircraft* craft = _in_air(aircraft_id);
  if (!craft) return false;
  // Repeating the order still succeeds but shows no second message.
  if (craft->state != "rtb") {
    craft->state = "rtb";
    if (_player_ctrl(craft->team)) game_->_toast(craft->name + " 接到返航指令，正在脱离");
  }
  return true;
}

void AirOperations::_tick_aircraft(Aircraft& craft, double dt) {
  count_down(craft.rwr_t, dt);
  count_down(craft.flare_t, dt);
  count_down(craft.chaff_t, dt);
  count_down(craft.nav_toast_t, dt);
  for (AirWeapon& weapon : craft.weapons) count_down(weapon.cd, dt);
  // Fuel is counted in seconds of flight, so the tick length is what gets burned, whatever the
  // speed.
  craft.fuel -= dt;
  if (craft.fuel <= TIME_SLACK) {
    // The aircraft is erased in this call, so the tick must end here.
    _destroy_aircraft(craft, "fuel");
    return;
  }
  const bool armed = std::any_of(craft.weapons.begin(), craft.weapons.end(), [](const auto& w) { return w.ammo > 0; });
  // Low fuel or no ammunition in any weapon sends it home. Weapons that are merely cooling down
  // still count as armed.
  if (craft.state != "rtb" && (craft.fuel <= RTB_MARGIN + TIME_SLACK || !armed)) craft.state = "rtb";
  if (craft.state == "rtb") {
    _steer_move(craft, craft.exit.x, craft.exit.z, dt);
    // Within 260 of the exit point counts as landed. The record is erased by the landing, so
    // nothing after it may touch craft.
    if (std::hypot(craft.exit.x - craft.x, craft.exit.z - craft.z) <= 260.0) _return_to_base(craft);
    return;
  }
  _steer_mission(craft, dt);
}

void AirOperations::_steer_move(Aircraft& craft, double x, double z, double dt) {
  // Heading 0 points along +z and grows towards +x, hence atan2 takes x first and the step below
  // uses sin for x and cos for z.
  const double wanted = std::atan2(x - craft.x, z - craft.z);
  // Wrapping the difference into half a turn either way picks the shorter side. From heading 3.0
  // to -3.0 the raw difference is -6.0, which becomes about 0.28, a small left-over turn instead
  // of nearly a full circle.
  double diff = wanted - craft.heading;
  while (diff > std::numbers::pi) diff -= 2.0 * std::numbers::pi;
  while (diff < -std::numbers::pi) diff += 2.0 * std::numbers::pi;
  // The turn rate limits the change: at 0.7 rad/s and a tick of 0.1 s the heading moves by at most
  // 0.07.
  craft.heading += std::clamp(diff, -craft.turn * dt, craft.turn * dt);
  craft.speed = craft.cruise * (craft.state == "rtb" ? 1.12 : 1.0);
  craft.x += std::sin(craft.heading) * craft.speed * dt;
  craft.z += std::cos(craft.heading) * craft.speed * dt;
  craft.y = _safe_gy(craft.x, craft.z) + craft.alt;
  _sync_mesh(craft);
}

void AirOperations::_sync_mesh(Aircraft& craft) {
  if (craft.mesh) craft.mesh->place(craft.x, craft.y, craft.z, craft.heading);
}

GroundPoint AirOperations::_orbit_point(const Aircraft& craft, double radius) const {
  const double dx = craft.x - craft.aim.x;
  const double dz = craft.z - craft.aim.z;
  // Beyond 2.2 radii it heads straight for the aim; with a radius of 420 that is beyond 924.
  if (std::hypot(dx, dz) > 2.2 * radius) return craft.aim;
  // The point lies 0.55 rad ahead of the aircraft's present bearing from the aim, so it keeps
  // moving on and the aircraft chases it round the ring. This angle is measured from the x axis,
  // unlike a heading.
  const double angle = std::atan2(dz, dx) + 0.55;
  return {craft.aim.x + std::cos(angle) * radius, craft.aim.z + std::sin(angle) * radius};
}

void AirOperations::_remove_aircraft(Aircraft& craft) {
  game_->_free_mesh(craft.mesh);
  for (std::size_t i = aircraft_.size(); i-- > 0;) {
    if (aircraft_[i].get() != &craft) continue;
    aircraft_.erase(aircraft_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void AirOperations::_return_to_base(Aircraft& craft) {
  // Team and name are copied because the messages below come after the aircraft is removed.
  const int team = craft.team;
  const std::string name = craft.name;
  const double rearm = craft.rearm * game_->attacker_buff_mul("air_rearm_mul", team);
  auto& entries = fleet_[static_cast<std::size_t>(team)];
  if (const auto entry = entries.find(craft.type_id); entry != entries.end()) {
    // The stored value is a clock time, not a duration: landing at 100 with 30 s of rearming
    // stores 130.
    entry->second.returning.push_back(game_->clock + rearm);
  }
  if (craft.id == selected_) selected_.clear();
  _remove_aircraft(craft);
  ++team_stats_[static_cast<std::size_t>(team)].returns;
  if (_player_ctrl(team)) {
    game_->_toast(name + " 已返航 · 重新装填 " + std::to_string(static_cast<int>(std::ceil(rearm))) + " 秒");
  }
  _add_log(team, "空军返航：" + name + " 返回基地重新装填");
}

void AirOperations::_destroy_aircraft(Aircraft& craft, std::string_view reason) {
  // The dead flag makes a second call harmless, so a loss is booked once.
  if (craft.dead) return;
  craft.dead = true;
  const bool fuel = reason == "fuel";
  auto& entries = fleet_[static_cast<std::size_t>(craft.team)];
  if (const auto entry = entries.find(craft.type_id); entry != entries.end()) ++entry->second.lost;
  AirStats& stats = team_stats_[static_cast<std::size_t>(craft.team)];
  // The fleet loses an airframe either way, but an empty tank counts as a crash and not as a loss
  // to the enemy.
  ++(fuel ? stats.crash : stats.lost);
  if (craft.id == selected_) selected_.clear();
  for (int i = 0; i < 4; ++i) {
    // These draws come from the generator that also decides decoy rolls, so changing their number
    // or order changes later combat results.
    const double a = game_->rng.randf_range(-30.0f, 30.0f);
    const double b = game_->rng.randf_range(-10.0f, 15.0f);
    const double c = game_->rng.randf_range(-30.0f, 30.0f);
    game_->_boom({craft.x + a, craft.y + b, craft.z + c}, 0.9, "air");
  }
  game_->floaters.push_back({{craft.x, craft.y + 20.0, craft.z}, fuel ? "燃油耗尽坠毁" : "战机被击落", "#ff5a5a", 2.0, 2.0});
  game_->_sfx("boom_big", 0.85, GroundPoint{craft.x, craft.z}, 2000.0);
  if (_player_ctrl(craft.team)) {
    game_->_toast("我方 " + craft.name + (fuel ? " 燃油耗尽坠毁" : " 被击落！"));
  } else if (_is_enemy(craft.team, game_->player_team) && !fuel) {
    game_->_toast("击落敌方 " + craft.name + "！");
  }
  _add_log(craft.team, "空军损失：" + craft.name + (fuel ? " 燃油耗尽坠毁" : " 被击落"));
  _remove_aircraft(craft);
}

void AirOperations::_cm_floater(double x, double y, double z, std::string_view text) {
  game_->floaters.push_back({{x, y + 18.0, z}, std::string(text), "#ffd060", 1.1, 1.1});
}

void AirOperations::_auto_cm_air(Aircraft& craft, std::string_view seeker) {
  if (craft.dead) return;
  const bool ir = seeker == "ir";
  int& stock = ir ? craft.flares : craft.chaff;
  double& burning = ir ? craft.flare_t : craft.chaff_t;
  // Nothing is spent while the previous release still burns, so several missiles arriving close
  // together cost one flare or chaff.
  if (stock <= 0 || burning > 0.0) return;
  --stock;
  // A missile is tested for decoys on arrival, 0.45 s after it triggers the release, so 1.2 s
  // covers it with about 0.75 s to spare.
  burning = 1.2;
  _cm_floater(craft.x, craft.y, craft.z, ir ? "热焰弹" : "箔条");
  if (game_->vfx) {
    if (ir) {
      game_->vfx->spawn_flare({craft.x, craft.y - 4.0, craft.z});
    } else {
      game_->vfx->spawn_chaff({craft.x, craft.y - 3.0, craft.z});
    }
  }
  if (_player_ctrl(craft.team)) game_->_sfx("radio", 0.35);
}

void AirOperations::_warn_rwr_air(Aircraft& craft, std::string_view seeker) {
  // At most one warning per aircraft in 2.6 s, whichever seeker caused it.
  if (!_player_ctrl(craft.team) || craft.rwr_t > 0.0) return;
  craft.rwr_t = 2.6;
  craft.rwr_type = seeker;
  game_->_toast(std::string(seeker == "radar" ? "雷达告警：敌方雷达导弹来袭！" : "红外告警：敌方导弹来袭！") + "（" +
               craft.name + "）");
  game_->_sfx("radio", 0.55);
}

}  // namespace quarn
