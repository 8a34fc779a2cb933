/*
 * Carries out the abilities a unit is ordered to use, counts their timers down and works out
 * ammunition cook-offs. use_ability first checks the order, then either queues it for online play
 * or applies it at once and starts the cooldown. _tick_ability_timers later runs down what was
 * set: cooldowns, hardening, reveal time and smoke. _check_cookoff stands apart: it takes the
 * result of a shot and may add a second blast to the same target.
 */
#include <algorithm>
#include <cmath>

#include "sim/ability_def.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {
namespace {

constexpr double MARK_REVEAL_S = 20.0;
constexpr double HARDEN_S = 8.0;
constexpr double ENEMY_REACH = 1.4;  // times the unit type's eyes
constexpr double COOKOFF_CHANCE = 0.18;
constexpr double COOKOFF_SHARE = 0.3;  // of the maximum health

}  // namespace

std::vector<std::string_view> Game::abilities_of(const UnitType* type) {
  if (!type) return {};
  const std::string kind = type->kind_key();
  for (const AbilitiesOfKind& row : ABIL_OF) {
    if (row.kind == kind) return row.keys;
  }
  return {};
}

bool Game::use_ability(const Unit* given, std::string_view key) {
  Unit* unit = _own(given);
  if (!commandable(unit)) return false;
  if (_is_fire_support_unit(unit) && (key == "burst" || key == "smoke")) {
    _toast("间瞄火炮请用「支援」面板或选中后的「火力任务」呼叫");
    return false;
  }
  const AbilityDef* def = ability_def(key);
  if (!def) return false;
  // A key the unit's kind has no button for is refused: a peer could otherwise send any ability.
  const std::vector<std::string_view> own = abilities_of(unit->type);
  if (std::find(own.begin(), own.end(), key) == own.end()) return false;
  if (const auto cd = unit->abil_cd.find(std::string(key)); cd != unit->abil_cd.end() && cd->second > 0.0) {
    return false;
  }
  // Online the order is only queued: no effect and no cooldown happens here, so true means
  // accepted, not carried out.
  if (_queues_online()) {
    _queue_local_cmd({{"a", "ability"}, {"u", unit->nid}, {"k", std::string(key)}});
    return true;
  }
  if (key == "burst" && !unit->wpn) return false;

  bool done = true;
  if (key == "smoke") {
    add_smoke_at(unit->x, unit->z);
  } else if (key == "harden") {
    unit->harden = HARDEN_S;
  } else {
    // A living current target is taken at whatever distance; the reach limit applies only to the
    // nearest enemy found instead.
    Unit* enemy = unit->target && !unit->target->dead ? unit->target.get() : _nearest_enemy(*unit);
    done = enemy != nullptr;
    if (enemy && key == "mark") enemy->revealed = MARK_REVEAL_S;
    if (enemy && key == "burst") {
      _fire(*unit, *enemy);
      _fire(*unit, *enemy);
    }
  }
  // Having no enemy to act on leaves the cooldown untouched, so the player can try again at once.
  if (!done) {
    _toast("无法使用 " + std::string(def->name));
    return false;
  }
  unit->abil_cd[std::string(key)] = def->cd;
  _sfx("ui_ok", 0.6);
  _toast(unit->type->name_or_id() + " · " + std::string(def->name));
  return true;
}

Unit* Game::_nearest_enemy(const Unit& unit) {
  Unit* nearest = _nearest_enemy_unit(unit);
  if (!nearest || planar_distance(unit, *nearest) > ENEMY_REACH * unit.type->observer_range()) return nullptr;
  return nearest;
}

void Game::add_smoke_at(double x, double z, double radius, double duration) {
  smoke_clouds.push_back({x, z, radius, duration, duration});
  if (vfx) vfx->spawn_smoke_cloud(x, z, radius, duration);
}

void Game::_tick_ability_timers(double dt) {
  for (Unit& unit : units) {
    if (unit.dead) continue;
    for (auto& [key, left] : unit.abil_cd) left = std::max(0.0, left - dt);
    unit.harden = std::max(0.0, unit.harden - dt);
    unit.revealed = std::max(0.0, unit.revealed - dt);
  }
  for (SmokeCloud& cloud : smoke_clouds) cloud.t -= dt;
  std::erase_if(smoke_clouds, [](const SmokeCloud& cloud) { return cloud.t <= TIME_SLACK; });
}

void Game::_check_cookoff(Unit& target, Unit* shooter, const ShotResult& result) {
  // Only a penetrating hit that leaves the target alive can set off its ammunition.
  if (result.outcome != "pen" || target.dead || target.hp <= 0.0) return;
  if (!(target.rounds > 0.0) || !(target.rounds_max > 0.0)) return;
  // The chance grows with the share of ammunition left: 20 of 40 rounds give 0.18 * 0.5 = 0.09.
  const double chance = COOKOFF_CHANCE * std::min(1.0, target.rounds / std::max(1.0, target.rounds_max));
  if (!(static_cast<double>(rng.randf()) < chance)) return;
  ShotResult blast;
  blast.hit = true;
  blast.outcome = "pen";
  blast.dmg = std::max(1, static_cast<int>(std::round(COOKOFF_SHARE * target.max_hp)));
  // With no rounds left, the check above refuses a second cook-off until the unit has ammunition
  // again.
  target.rounds = 0.0;
  target.hp -= blast.dmg;
  _pop_damage(target, blast);
  floaters.push_back({{target.x, target.y + 55.0, target.z}, "弹药殉爆", "#ff9a4a", 1.6, 1.6});
  _boom({target.x, target.y + 10.0, target.z}, 1.15, "vehicle");
  _toast(target.type->name_or_id() + " 弹药殉爆");
  if (target.hp <= 0.0) _kill(target, shooter);
}

}  // namespace quarn
