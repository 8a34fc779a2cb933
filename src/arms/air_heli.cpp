/*
 * Runs the air side of helicopters: stocking them, firing missiles and rocket salvos at targets
 * they choose themselves, restocking near supply, and releasing flares and chaff. The battle tick
 * fills the stocks before the weapons are looked at, and rearming follows firing. Weapon data is
 * looked up by unit type on each call, while counts and cooldowns live in the unit. Missiles and
 * rockets are only created here; they join the lists shared with aircraft and take effect when
 * their time is up.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "arms/air_operations.h"
#include "sim/battle_time.h"
#include "arms/air_tables.h"
#include "sim/game.h"

namespace quarn {

namespace {

std::string heli_name(const Unit& unit) { return unit.type ? unit.type->name_or_role("直升机") : "直升机"; }

}  // namespace

void AirOperations::_init_heli_cm(Unit& unit) {
  // The flag makes this a one-time fill; without it each tick would restore spent stores.
  if (unit.air_init) return;
  unit.air_init = true;
  const AirHeliStores& stores = HELI_AIR(_type_id_of(unit));
  unit.air_flares = stores.flares;
  unit.air_chaff = stores.chaff;
  // A type without the weapon gets a maximum of 0, so rearming never sees it as short of that
  // weapon.
  unit.air_rockets = unit.air_rockets_max = stores.rockets ? stores.rockets->ammo : 0;
  unit.air_aam = unit.air_aam_max = stores.aam ? stores.aam->ammo : 0;
}

void AirOperations::_tick_heli_air(Unit& unit, double dt) {
  count_down(unit.air_rocket_cd, dt);
  count_down(unit.air_aam_cd, dt);
  const AirHeliStores& stores = HELI_AIR(_type_id_of(unit));
  // Each weapon has its own cooldown, so a missile and a salvo can leave in the same tick.
  if (stores.aam && unit.air_aam > 0 && unit.air_aam_cd <= TIME_SLACK) _heli_fire_aam(unit, *stores.aam);
  if (stores.rockets && unit.air_rockets > 0 && unit.air_rocket_cd <= TIME_SLACK) {
    _heli_fire_rockets(unit, *stores.rockets, stores.splash);
  }
  _heli_rearm(unit, dt);
}

// The strictly nearest hostile aircraft, else helicopter, within the missile's reach; no stealth, no sight.
void AirOperations::_heli_fire_aam(Unit& heli, const AirWeapon& weapon) {
  double best = 0.0;
  const AirTarget target = _nearest_air_target(heli.team, heli.x, heli.z, weapon.range, false, &heli, best);
  if (target.empty()) return;
  --heli.air_aam;
  heli.air_aam_cd = weapon.cooldown;
  ++team_stats_[static_cast<std::size_t>(heli.team)].heli_aam_fired;
  // Distance over speed gives the time to target, with the speed taken as at least 120 and the
  // result held between 0.6 and 2.0. At 900 and speed 600 it is 1.5; at 3000 the 5.0 is cut to
  // 2.0.
  AirMissile missile = _new_missile("aam", heli.team, "ir", {heli.x, heli.y + 15.0, heli.z},
                                    std::clamp(best / std::max(120.0, weapon.speed), 0.6, 2.0), weapon);
  missile.target_kind = target.kind;
  missile.target_id = target.id;
  missile.target_unit = target.unit;
  _launch_missile(std::move(missile));
  // A helicopter target carries its unit pointer, an aircraft target just an id, which has to be
  // looked up again.
  if (target.unit) {
    _warn_rwr_heli(*target.unit, "ir");
  } else if (Aircraft* craft = _live(target.id)) {
    _warn_rwr_air(*craft, "ir");
  }
  if (_player_ctrl(heli.team)) {
    game_->_sfx("jet", 0.45);
    game_->floaters.push_back({{heli.x, heli.y + 18.0, heli.z}, "发射 " + weapon.name, "#9fd0ff", 1.2, 1.2});
  }
  _add_log(heli.team, heli_name(heli) + " 发射 " + weapon.name);
}

// One salvo at the strictly nearest seen or revealed hostile ground unit, spread over a disc around it.
void AirOperations::_heli_fire_rockets(Unit& heli, const AirWeapon& weapon, int splash) {
  Unit* target = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.riding || !_is_enemy(heli.team, unit.team)) continue;
    // A target must be spotted or still revealed, and anything that flies is left to the missiles.
    if ((unit.type && unit.type->flies()) || !(unit.spotted || unit.revealed > 0.0)) continue;
    const double d = planar_distance(unit, heli);
    // The strict comparison lets the first unit in list order win a tie.
    if (d <= weapon.range && d < best) {
      target = &unit;
      best = d;
    }
  }
  if (!target) return;
  // One salvo costs one count, however many rockets it holds.
  --heli.air_rockets;
  heli.air_rocket_cd = weapon.cooldown;
  ++team_stats_[static_cast<std::size_t>(heli.team)].heli_rockets;
  const double far = game_->map_size - 20.0;
  // A splash of 0 still fires one rocket.
  const int rockets = std::max(1, splash);
  for (int k = 0; k < rockets; ++k) {
    const double angle = static_cast<double>(game_->rng.randf()) * 2.0 * std::numbers::pi;
    // The square root spreads the hits evenly over the area of the disc; a plain draw would crowd
    // them at the centre. A draw of 0.25 lands at half the spread, inside which lies a quarter of
    // the area.
    const double r = std::sqrt(static_cast<double>(game_->rng.randf())) * weapon.spread;
    AirBomb rocket;
    rocket.team = heli.team;
    rocket.x = std::clamp(target->x + std::cos(angle) * r, 20.0, far);
    rocket.z = std::clamp(target->z + std::sin(angle) * r, 20.0, far);
    rocket.power = weapon.power;
    rocket.ammo = weapon.ammo_id;
    // The rockets land one after another, at 0.35, 0.41, 0.47 s and so on. No release point is
    // set, so they get no trail.
    rocket.timer = 0.35 + 0.06 * k;
    _release_bomb(std::move(rocket));
  }
  if (_player_ctrl(heli.team)) {
    const GroundPoint at{heli.x, heli.z};
    game_->_sfx("rocket_mlrs", 0.55, at, 1200.0);
    game_->_sfx("missile_launch", 0.4, at, 1200.0);
    game_->floaters.push_back({{heli.x, heli.y + 16.0, heli.z}, "火箭弹齐射", "#ffd060", 1.1, 1.1});
  }
  _add_log(heli.team, heli_name(heli) + " 发射 " + weapon.name);
}

// Standing still inside its team's supply circle, a helicopter short of anything regains hit points,
// rounds, rocket salvos and missiles; flares and chaff never come back.
void AirOperations::_heli_rearm(Unit& heli, double dt) {
  // Any movement, a pending path, riding or a garrison stops the resupply; progress already
  // gathered towards a rocket or missile is kept.
  if (heli.moving || heli.path || heli.riding || heli.garrison || !game_->support) return;
  const bool missing = heli.hp < heli.max_hp || heli.rounds < heli.rounds_max ||
                       heli.air_rockets < heli.air_rockets_max || heli.air_aam < heli.air_aam_max;
  if (!missing || !game_->support->is_near_supply(&heli)) return;
  // Hit points and rounds rise by fractions each tick and are capped at their maximum.
  heli.hp = std::min(heli.max_hp, heli.hp + HELI_REARM_HP * dt);
  heli.rounds = std::min(heli.rounds_max, heli.rounds + HELI_REARM_ROUNDS * dt);
  if (heli.air_rockets < heli.air_rockets_max) {
    heli.rearm_rk += HELI_REARM_ROCKET * dt;
    if (heli.rearm_rk >= 1.0) {
      // Whole salvos come out of gathered fractions. Subtracting 1.0 instead of clearing keeps the
      // remainder, so 1.03 leaves 0.03 and the rate does not depend on the tick length.
      heli.rearm_rk -= 1.0;
      ++heli.air_rockets;
    }
  }
  if (heli.air_aam < heli.air_aam_max) {
    heli.rearm_aam += HELI_REARM_AAM * dt;
    if (heli.rearm_aam >= 1.0) {
      heli.rearm_aam -= 1.0;
      ++heli.air_aam;
    }
  }
  // Counts the seconds in which something was actually being restored.
  team_stats_[static_cast<std::size_t>(heli.team)].heli_rearm_s += dt;
}

void AirOperations::_auto_cm_heli(Unit* unit, std::string_view seeker) {
  // A missile may carry no unit, so null is accepted here.
  if (!unit || unit->dead) return;
  const bool ir = seeker == "ir";
  int& stock = ir ? unit->air_flares : unit->air_chaff;
  double& burning = ir ? unit->air_flare_t : unit->air_chaff_t;
  // Same rule as for aircraft: no release with an empty stock or while the last one burns. Any
  // seeker other than "ir" draws on the chaff.
  if (stock <= 0 || burning > 0.0) return;
  --stock;
  burning = 1.2;
  _cm_floater(unit->x, unit->y, unit->z, ir ? "热焰弹" : "箔条");
  if (game_->vfx) {
    const MarkPoint at{unit->x, unit->y + 8.0, unit->z};
    if (ir) {
      game_->vfx->spawn_flare(at);
    } else {
      game_->vfx->spawn_chaff(at);
    }
  }
}

void AirOperations::_warn_rwr_heli(Unit& unit, std::string_view seeker) {
  // The timer belongs to the unit, so two helicopters under fire each give their own warning.
  if (!_player_ctrl(unit.team) || unit.air_rwr_t > 0.0) return;
  unit.air_rwr_t = 2.6;
  game_->_toast(std::string(seeker == "radar" ? "雷达告警：敌方雷达导弹来袭！" : "红外告警：敌方导弹来袭！") + "（" +
               heli_name(unit) + "）");
  game_->_sfx("radio", 0.55);
}

}  // namespace quarn
