/*
 * Resolves what an aircraft's weapons do at the moment of firing, and updates the per-team
 * counters and the player's feedback as it goes. Gun fire is settled at once: one roll decides the
 * hit, and the damage goes straight to _hurt_unit. Bombs and missiles are only filled in here and
 * handed to _release_bomb or _launch_missile, so their effect comes later. Both missile paths
 * start from _new_missile, then add their own target before launch. Scatter and gun hits draw from
 * the battle's rng, so the order and number of draws is part of the result.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "arms/air_operations.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

// Kinds on this list count as soft; a kind that is missing counts as hard, so a new unit kind must
// be added here to be treated as soft.
constexpr std::array<std::string_view, 12> SOFT_KINDS = {"inf", "mg",  "atgm", "sniper", "recon", "arty",
                                                         "spg", "mlrs", "aa",  "sam",    "radar", "ew"};

bool is_soft(const Unit& unit) {
  const std::string kind = unit.type ? unit.type->kind_key() : "";
  return std::find(SOFT_KINDS.begin(), SOFT_KINDS.end(), kind) != SOFT_KINDS.end();
}

// Halves round up.
double whole(double value) { return std::floor(value + 0.5); }

}  // namespace

// Applies damage and credits it to the shooter's team, which is used directly as an index into
// team_stats_. A null or dead target returns before anything is counted, so wrecks add neither
// hits nor kills.
void AirOperations::_hurt_unit(Unit* unit, double damage, int team) {
  if (!unit || unit->dead) return;
  unit->hp -= damage;
  AirStats& stats = team_stats_[static_cast<std::size_t>(team)];
  ++stats.hits;
  game_->floaters.push_back({{unit->x, unit->y + 34.0, unit->z}, fmt::format("-{:.0f}", damage), "#ffd060", 1.1, 1.1});
  if (unit->hp > 0.0) return;
  ++stats.kills;
  game_->_kill(*unit, nullptr);
}

// A soft target is hit about 72 times in 100, any other about 45. Every miss returns early with
// its own text and a quieter sound, and draws no tracer.
void AirOperations::_fire_gun(Aircraft& craft, const AirWeapon& weapon, Unit& target) {
  const bool soft = is_soft(target);
  const GroundPoint at{craft.x, craft.z};
  if (game_->rng.randf() > (soft ? 0.72f : 0.45f)) {
    game_->floaters.push_back({{target.x, target.y + 30.0, target.z}, "未命中", "#93a0aa", 0.9, 0.9});
    game_->_sfx("gun_arty", 0.35, at, 900.0);
    return;
  }
  // The damage is scaled, rounded, then raised to at least 1: a weapon with dmg 12 does 16.8, so
  // 17, to a soft target and 6.6, so 7, to a hard one. The target may die in this call, yet its
  // position is still read below for the tracer.
  _hurt_unit(&target, std::max(1.0, whole(weapon.dmg * (soft ? 1.4 : 0.55))), craft.team);
  game_->_sfx("gun_arty", 0.45, at, 900.0);
  const MarkPoint from{craft.x, craft.y + 6.0, craft.z};
  const MarkPoint to{target.x, target.y + 10.0, target.z};
  game_->tracers.push_back({from, to, 0.18, 0.18, {1.0, 208.0 / 255.0, 96.0 / 255.0}});
  if (game_->vfx) {
    game_->vfx->spawn_tracer(from, to, {1.0, 0.82, 0.38}, 1.15);
    game_->vfx->spawn_impact(to, soft ? "ground" : "metal", 0.65);
  }
}

void AirOperations::_drop_bomb(Aircraft& craft, const AirWeapon& weapon, double x, double z) {
  double sigma = weapon.gps ? weapon.spread : weapon.spread * 0.55;
  // Jamming is sampled at the aim point, not at the aircraft, and is zero when the battle has no
  // electronic warfare arm. It widens the scatter of satellite-guided bombs only.
  const double jam = game_->ew ? game_->ew->strength_at(craft.team, x, z, "nav") : 0.0;
  if (weapon.gps && jam > 0.01) sigma *= 1.0 + EwArm::NAV_CEP_ADD * jam;
  double ox = game_->rng.randfn(0.0f, static_cast<float>(sigma));
  double oz = game_->rng.randfn(0.0f, static_cast<float>(sigma));
  const double miss = std::hypot(ox, oz);
  // Limits the miss to 2.6 sigma without changing its direction. With sigma 10 and offsets 24 and
  // 18 the miss is 30, so both shrink by 26/30 to 20.8 and 15.6.
  if (miss > 2.6 * sigma) {
    ox *= 2.6 * sigma / miss;
    oz *= 2.6 * sigma / miss;
  }
  // Impact points stay at least 20 from each map edge, even when the aim point or the scatter lies
  // beyond it.
  const double far = game_->map_size - 20.0;
  AirBomb bomb;
  bomb.team = craft.team;
  bomb.x = std::clamp(x + ox, 20.0, far);
  bomb.z = std::clamp(z + oz, 20.0, far);
  bomb.power = weapon.power;
  bomb.ammo = weapon.ammo_id;
  bomb.timer = bomb.ttl = 0.75;
  bomb.gps = weapon.gps;
  bomb.from = MarkPoint{craft.x, craft.y, craft.z};
  _release_bomb(std::move(bomb));
  ++team_stats_[static_cast<std::size_t>(craft.team)].bombs;
  game_->floaters.push_back({{craft.x, craft.y + 8.0, craft.z}, "投弹 " + weapon.name, "#ffd060", 1.0, 1.0});
  // The warning needs stronger jamming than the scatter does (0.05 against 0.01), and nav_toast_t
  // keeps a stick of bombs from repeating it.
  if (weapon.gps && jam > 0.05 && _player_ctrl(craft.team) && craft.nav_toast_t <= TIME_SLACK) {
    craft.nav_toast_t = 3.0;
    game_->_toast("导航受扰：卫星制导炸弹精度下降");
  }
  game_->_sfx("radio", 0.25);
}

// Fills in what both missile types share. The target fields are left for the caller, who must set
// them before _launch_missile.
AirMissile AirOperations::_new_missile(std::string_view kind, int team, std::string_view seeker, MarkPoint from,
                                       double flight_time, const AirWeapon& weapon) {
  AirMissile missile;
  missile.kind = kind;
  missile.team = missile.lch_team = team;
  missile.seeker = seeker;
  missile.x = from.x;
  missile.z = from.z;
  missile.y0 = from.y;
  missile.T = flight_time;
  missile.dmg = weapon.dmg;
  missile.name = weapon.name;
  return missile;
}

void AirOperations::_fire_aam(Aircraft& craft, const AirWeapon& weapon, const AirTarget& target,
                              std::string_view seeker, double distance) {
  ++team_stats_[static_cast<std::size_t>(craft.team)].aam_fired;
  // Flight time is distance over speed, kept between 0.7 and 2.8: 1300 at speed 650 takes 2.0. The
  // floor of 120 on speed prevents a division by zero.
  AirMissile missile = _new_missile("aam", craft.team, seeker, {craft.x, craft.y, craft.z},
                                    std::clamp(distance / std::max(120.0, weapon.speed), 0.7, 2.8), weapon);
  missile.target_kind = target.kind;
  missile.target_id = target.id;
  missile.target_unit = target.unit;
  _launch_missile(std::move(missile));
  game_->_sfx("missile_launch", 0.55, GroundPoint{craft.x, craft.z}, 1700.0);
  // Planes are looked up again by id, and one that is no longer live gets no warning; other
  // targets are reached through their unit pointer.
  if (target.kind == "plane") {
    if (Aircraft* other = _live(target.id)) _warn_rwr_air(*other, seeker);
  } else if (target.unit) {
    _warn_rwr_heli(*target.unit, seeker);
  }
  if (_player_ctrl(craft.team)) {
    game_->_sfx("jet", 0.55);
    game_->floaters.push_back({{craft.x, craft.y + 12.0, craft.z}, "发射 " + weapon.name, "#9fd0ff", 1.2, 1.2});
  }
  _add_log(craft.team, craft.name + " 发射 " + weapon.name);
}

void AirOperations::_fire_arm(Aircraft& craft, const AirWeapon& weapon, const EmitterInfo& target, double distance) {
  ++team_stats_[static_cast<std::size_t>(craft.team)].arm_fired;
  const std::string name = weapon.name.empty() ? "反辐射导弹" : weapon.name;
  AirMissile missile = _new_missile("arm", craft.team, "arm", {craft.x, craft.y, craft.z},
                                    std::clamp(distance / std::max(200.0, weapon.speed), 1.4, 3.6), weapon);
  missile.target_kind = target.kind;
  missile.target_unit = target.unit;
  // Replaces the name copied by _new_missile, which is empty when the weapon has none.
  missile.name = name;
  missile.cm_done = true;
  _launch_missile(std::move(missile));
  Unit* victim = target.unit;
  // arm_warn_t holds the clock time until which this victim is not warned again, so a second
  // missile two seconds after the first raises no new alert.
  if (victim && !victim->dead && _player_ctrl(victim->team) && victim->arm_warn_t <= game_->clock) {
    victim->arm_warn_t = game_->clock + 4.0;
    game_->_toast("反辐射告警：敌方反辐射导弹来袭！目标：" + (victim->type ? victim->type->name_or_role("雷达") : "雷达") +
                 "（可「雷达关机」规避）");
    game_->_sfx("radio", 0.6);
  }
  const std::string label = target.label.empty() ? "辐射源" : target.label;
  if (_player_ctrl(craft.team)) {
    game_->_sfx("jet", 0.55);
    game_->floaters.push_back(
        {{craft.x, craft.y + 12.0, craft.z}, "发射 " + name + " → " + target.label, "#ffd060", 1.3, 1.3});
    game_->_toast(craft.name + " 发射 " + name + " · 目标：" + label);
  }
  _add_log(craft.team, craft.name + " 发射 " + name + " → " + target.label);
}

}  // namespace quarn
