/*
 * Runs direct fire for units, from finding a target to the shot, its damage, the floating text and
 * the wreck. A unit without a live target looks for the nearest enemy in sight at short intervals;
 * one with a target keeps it while it stays in reach and in line of sight, and fires when its
 * cooldown runs out. Shells and rockets are launched at the target's ground position, while other
 * weapons are resolved at once and a hit leads to a death or a cook-off check.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

#include "sim/combat.h"
#include "sim/deck.h"
#include "sim/game.h"
#include "sim/ranks.h"

namespace quarn {
namespace {

constexpr double ACQUIRE_INTERVAL = 0.22;
constexpr double TRACER_LIFE = 0.14;
constexpr double ROCKET_RIPPLE_CD = 0.55;
constexpr int ROCKET_SALVO = 12;
constexpr RgbColor TRACER_HIT{1.0, 0.82, 0.38};
constexpr RgbColor TRACER_MISS{0.62, 0.85, 1.0};
constexpr RgbColor TRACER_CANNON{1.0, 0.88, 0.55};

struct FireSound {
  std::string_view kind;
  std::string_view sound;
  double volume;
  double ref;
};
constexpr std::array<FireSound, 7> FIRE_SOUNDS{{
    {"mg", "shot_rifle", 0.42, 750.0},
    {"autocannon", "shot_mg", 0.55, 900.0},
    {"cannon", "gun_tank", 0.95, 1600.0},
    {"atgm", "rocket_atgm", 0.6, 1300.0},
    {"aa", "rocket_atgm", 0.6, 1300.0},
    {"arty", "gun_arty", 1.15, 2600.0},
    {"rocket", "rocket_mlrs", 1.05, 2600.0},
}};

// Recoil passed to the model; a negative value leaves the unit's recoil as it is.
double recoil_of(std::string_view kind) {
  if (kind == "cannon" || kind == "arty") return 1.0;
  if (kind == "atgm" || kind == "rocket" || kind == "aa") return 0.75;
  if (kind == "autocannon") return 0.5;
  if (kind == "mg") return 0.22;
  return -1.0;
}

double tracer_width(std::string_view kind) {
  if (kind == "cannon") return 1.7;
  if (kind == "autocannon") return 1.0;
  if (kind == "atgm" || kind == "aa") return 1.25;
  return 0.7;
}

// Vehicle model families: metal impacts, vehicle explosions and wrecks.
bool is_vehicle_arch(std::string_view arch) {
  return arch == "tank" || arch == "ifv" || arch == "spg" || arch == "apc" || arch == "recon" || arch == "atv";
}
bool is_metal_arch(std::string_view arch) { return is_vehicle_arch(arch) || arch == "heli" || arch == "plane"; }

double type_height(const Unit& unit) { return unit.type ? unit.type->model_size().h : 3.0; }

// Slot 1 is wpn with rounds, and any other slot number is read as wpn2 with rounds2. A missing
// weapon counts as empty, so callers may dereference the weapon once this returns true.
bool has_rounds(const Unit& unit, int slot) {
  return slot == 1 ? unit.wpn && unit.rounds > 0.0 : unit.wpn2 && unit.rounds2 > 0.0;
}

// The largest range among the weapons that still have rounds.
double reach_of(const Unit& unit) {
  double reach = 0.0;
  if (has_rounds(unit, 1)) reach = std::max(reach, unit.wpn->direct_fire_range());
  if (has_rounds(unit, 2)) reach = std::max(reach, unit.wpn2->direct_fire_range());
  return reach;
}

}  // namespace

void Game::_tick_combat(double dt) {
  for (Unit& unit : units) {
    if (unit.dead || unit.riding) continue;
    if (_is_fire_support_unit(&unit)) {
      Combat::decay_suppress(unit, dt);
      continue;
    }
    if (has_rounds(unit, 1) || has_rounds(unit, 2)) {
      if (!unit.target || unit.target->dead) {
        unit.target = nullptr;
        // The search goes through the whole unit list, so it runs once per ACQUIRE_INTERVAL. A
        // unit that finds a target here fires on a later tick at the earliest.
        unit.acq_t -= dt;
        if (unit.acq_t <= 0.0) {
          unit.acq_t = ACQUIRE_INTERVAL;
          unit.target = _acquire(unit);
        }
      } else {
        Unit& target = *unit.target;
        // Reach is worked out again each tick because it shrinks when the longer-ranged weapon
        // runs dry. A unit firing at 900 with a 1200 secondary and a 600 primary drops its target
        // once the secondary is empty.
        if (planar_distance(unit, target) > reach_of(unit) || !_los_clear(unit.x, unit.z, target.x, target.z)) {
          unit.target = nullptr;
        } else {
          // The cooldown runs only while a target is held in reach and in sight, so time spent
          // searching doesn't shorten it.
          unit.cd -= dt;
          if (unit.cd <= 0.0) _fire(unit, target);
        }
      }
    }
    Combat::decay_suppress(unit, dt);
  }
}

// Returns the nearest living enemy within both weapon reach and vision, or null. At equal distance
// the unit earlier in the list wins, because only a strictly smaller distance replaces the best.
Unit* Game::_acquire(Unit& unit) {
  const double reach = reach_of(unit);
  if (reach <= 0.0) return nullptr;
  const double vision = unit.type->sight_range() * attacker_buff_mul("vision_mul", unit.team);
  const std::string kind = unit.type->kind_key();
  const bool ignores_fliers = kind == "aa" || kind == "sam";
  Unit* best = nullptr;
  double best_dist = 0.0;
  for (Unit& other : units) {
    if (other.dead || &other == &unit || !_is_enemy_team(unit.team, other.team)) continue;
    if (ignores_fliers && other.type->flies()) continue;
    const double d = planar_distance(unit, other);
    if (d > reach || d > vision) continue;
    if (best && d >= best_dist) continue;
    if (!_los_clear(unit.x, unit.z, other.x, other.z)) continue;
    best = &other;
    best_dist = d;
  }
  return best;
}

Game::PickedWeapon Game::_pick_weapon(const Unit& unit, const Unit& target) const {
  const double d = planar_distance(unit, target);
  const bool primary_ok = has_rounds(unit, 1) && d <= unit.wpn->direct_fire_range();
  const bool secondary_ok = has_rounds(unit, 2) && d <= unit.wpn2->direct_fire_range();
  const bool soft = Combat::class_of(target.type) == "soft";
  // Targets that aren't soft get the secondary first with the primary as fallback; soft ones are
  // tried the other way round. With both weapons loaded and in range, a soft target draws the
  // primary and saves secondary rounds.
  if (!soft && secondary_ok) return {&*unit.wpn2, 2};
  if (primary_ok) return {&*unit.wpn, 1};
  if (secondary_ok) return {&*unit.wpn2, 2};
  return {};
}

void Game::_fire(Unit& unit, Unit& target) {
  const PickedWeapon pick = _pick_weapon(unit, target);
  if (pick.w == nullptr) return;
  const Weapon& weapon = *pick.w;
  const std::string kind = weapon.weapon_kind();
  unit.cd = weapon.shot_interval();
  if (pick.slot == 2) {
    // The secondary spends one round a shot. The primary spends shots_per_round for its kind, and
    // only if rounds_max is above zero. Both stop at zero.
    unit.rounds2 = std::max(0.0, unit.rounds2 - 1.0);
  } else if (unit.rounds_max > 0.0) {
    unit.rounds = std::max(0.0, unit.rounds - shots_per_round(kind));
  }

  const MarkPoint muzzle{unit.x, unit.y + type_height(unit) * unit_scale * 0.8, unit.z};
  const MarkPoint aim{target.x, target.y + type_height(target) * unit_scale * 0.7, target.z};
  if (const double recoil = recoil_of(kind); recoil >= 0.0) unit.recoil_t = recoil;
  music_heat = std::min(1.0, music_heat + 0.14);
  if (vfx) vfx->spawn_muzzle(muzzle, aim, kind);
  for (const FireSound& sound : FIRE_SOUNDS) {
    if (sound.kind == kind) _sfx(sound.sound, sound.volume, GroundPoint{unit.x, unit.z}, sound.ref);
  }

  // These kinds aim at the spot where the target stands now and return before Combat::resolve, so
  // they count in stat_shots but add nothing to stat_hits or stat_dmg here.
  if (kind == "arty" || kind == "rocket") {
    const bool rocket = kind == "rocket";
    _launch_shell(unit, target.x, target.z, rocket ? 110.0 : 85.0, rocket ? 0.5 : 1.0, rocket ? 100.0 : 0.0, "HE",
                  rocket ? "rocket" : "shell");
    tracers.push_back({muzzle, aim, TRACER_LIFE, TRACER_LIFE, TRACER_CANNON});
    if (vfx) vfx->spawn_tracer(muzzle, aim, TRACER_CANNON, rocket ? 1.4 : 1.7);
    ++stat_shots;
    if (rocket) {
      unit.cd = ROCKET_RIPPLE_CD;
      // Rockets 1 to 11 leave the short ripple delay in cd. The twelfth brings salvo to
      // ROCKET_SALVO, resets it and restores the weapon's own interval. Losing a target in the
      // firing loop doesn't reset the count, so a broken-off salvo carries on with the next one.
      if (++unit.salvo >= ROCKET_SALVO) {
        unit.salvo = 0;
        unit.cd = weapon.shot_interval();
      }
    }
    return;
  }

  ShotOptions options;
  options.wpn = &weapon;
  options.facing = target.facing;
  options.cover = target.cover;
  options.aim = rank_of(unit.rank).aim * unit.aim_mul;
  ShotResult result = Combat::resolve(unit, target, rng, options);
  result.wpn_name = weapon.shot_name();

  const RgbColor color = kind == "cannon" ? TRACER_CANNON : (result.hit ? TRACER_HIT : TRACER_MISS);
  tracers.push_back({muzzle, aim, TRACER_LIFE, TRACER_LIFE, color});
  if (vfx) vfx->spawn_tracer(muzzle, aim, color, tracer_width(kind));
  ++stat_shots;
  if (result.hit) {
    ++stat_hits;
    stat_dmg += result.dmg;
    _hit_target(&unit, target, std::move(result));
  }
}

void Game::_hit_target(Unit* shooter, Unit& target, ShotResult result) {
  const std::string arch = target.type ? target.type->effect_arch() : "inf";
  const bool metal = is_metal_arch(arch);
  if (vfx && result.hit) {
    vfx->spawn_impact({target.x, target.y + type_height(target) * unit_scale * 0.65, target.z},
                      metal ? "metal" : "ground", 1.0);
  }
  result.sup_resist = rank_of(target.rank).sup;
  const ApplyShotResult applied = Combat::apply_shot(target, result);
  _pop_damage(target, result);
  if (result.hit) {
    const GroundPoint at{target.x, target.z};
    if (metal) {
      const bool bounce = result.outcome && *result.outcome == "bounce";
      _sfx(bounce ? "hit_metal" : "hit_armor", bounce ? 0.38 : 0.42, at, 900.0);
    } else {
      _sfx("hit_soft", 0.22, at, 650.0);
    }
  }
  if (applied.killed) {
    _kill(target, shooter);
  } else {
    _check_cookoff(target, shooter, result);
  }
}

void Game::_pop_damage(const Unit& target, const ShotResult& result) {
  std::string text = fmt::format("-{}", result.dmg);
  if (result.sector && *result.sector != "front") {
    text += " ";
    text += Combat::sector_text(*result.sector);
  }
  const std::string outcome = result.outcome.value_or("pen");
  if (result.blocked) {
    text += " 无效";
  } else if (outcome != "pen") {
    text += " ";
    text += Combat::outcome_text(outcome);
  }
  // Gold marks an unblocked "pen", orange a "partial" and grey the rest. A blocked "pen" falls
  // through to grey, while a blocked "partial" stays orange.
  const char* color = outcome == "pen" && !result.blocked ? "#ffd060" : outcome == "partial" ? "#ffa04a" : "#93a0aa";
  const MarkPoint pos{target.x, target.y + type_height(target) * unit_scale * 0.9 + 4.0, target.z};
  floaters.push_back({pos, std::move(text), color, 1.15, 1.15});
}

void Game::_kill(Unit& unit, Unit* killer) {
  // Marking the unit dead before anything else makes a second call for the same unit return at
  // once, so a kill isn't counted twice.
  if (unit.dead) return;
  unit.dead = true;
  unit.selected = false;
  unit.move_target.reset();
  unit.path.reset();
  unit.target = nullptr;
  unit.moving = false;

  // The list is moved out and each riding link is cut before the recursive call, because _kill
  // erases a riding unit from its carrier's list and this loop must not walk a list being changed.
  // Passengers die with no killer, so the shooter earns one kill for the carrier and none for its
  // load.
  std::vector<ConstPtr<Unit*>> passengers = std::move(unit.carry);
  unit.carry.clear();
  for (Unit* passenger : passengers) {
    if (passenger->dead) continue;
    passenger->riding = nullptr;
    _kill(*passenger, nullptr);
  }
  if (unit.riding) {
    std::erase(unit.riding->carry, &unit);
    unit.riding = nullptr;
  }

  if (killer && !killer->dead && killer != &unit) {
    ++killer->kills;
    int promoted = killer->rank;
    for (const RankDef& rank : RANKS) {
      // Takes the highest rank whose need is met, so table order doesn't matter. Starting from the
      // present rank rules out a demotion.
      if (killer->kills >= rank.need) promoted = std::max(promoted, rank.id);
    }
    if (promoted > killer->rank) {
      killer->rank = promoted;
      floaters.push_back({{killer->x, killer->y + 42.0, killer->z},
                          fmt::format("晋升 {}", rank_of(promoted).name), "#c9a227", 1.6, 1.6});
    }
  }

  const std::string arch = unit.type ? unit.type->effect_arch() : "inf";
  const bool vehicle = is_vehicle_arch(arch);
  _boom({unit.x, unit.y + 8.0, unit.z}, vehicle ? 1.25 : 0.62, vehicle ? "vehicle" : "ground");
  const GroundPoint at{unit.x, unit.z};
  _sfx("boom_mid", 0.8, at, 1500.0);
  if (vehicle) _sfx("boom_low", 0.55, at, 1500.0);

  if (unit.mesh && unit.mesh->offers_make_wreck()) {
    unit.mesh->make_wreck();
  } else {
    if (unit.mesh) unit.mesh->set_visible(false);
    if (world_node && unit.type) {
      const ModelSize size = unit.type->wreck_box_size();
      world_node->add_wreck_box(unit.x, unit.y + 1.2, unit.z, size.w * unit_scale * 0.8, 2.5,
                                size.d * unit_scale * 0.8, unit.facing);
    }
  }
  if (vfx) vfx->spawn_wreck({unit.x, unit.y + 2.4, unit.z}, vehicle ? 1.0 : 0.55);
}

}  // namespace quarn
