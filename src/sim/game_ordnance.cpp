/*
 * Carries air strikes, bombs and shells from order to impact. A confirmed strike becomes a plane
 * crossing the map, which air defence may stop at mid-pass and which otherwise scatters bombs;
 * shells fly for a computed time. Bombs and ordinary shells end in apply_blast, while support
 * shells may lay smoke or light instead and report back to their mission. Models and trails are
 * optional: flight and damage depend on timers alone. Random draws share one generator, so adding
 * or reordering a draw shifts the ones after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "sim/battle_time.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double SHELL_GRAVITY = 220.0;  // m/s², downward
constexpr double LAUNCH_RISE = 14.0;     // m above the firer
constexpr double STRIKE_BASE_SPEED = 760.0;
constexpr double STRIKE_INTERCEPT_REACH = 1.15;  // times the air-defence weapon's range
constexpr double STRIKE_INTERCEPT_CHANCE = 0.7;
constexpr double BLAST_RADIUS_PER_POWER = 2.6;
constexpr double SUPPORT_SUPPRESS_REACH = 1.6;  // times the blast radius
constexpr double HARDEN_BLAST_SHARE = 0.6;

double draw(Rng& rng) { return static_cast<double>(rng.randf()); }

// A coordinate spread evenly over ±spread around a centre.
double scatter(Rng& rng, double centre, double spread) { return centre + (draw(rng) - 0.5) * 2.0 * spread; }

// An integer with halves rounded away from zero, as every blast damage step rounds.
double round_damage(double v) { return std::round(v); }

// A copy left in the deck and the points to pay for it; toasts the refusal.
bool strike_affordable(Game& game, const UnitType& type) {
  if (game.remaining_avail(type.id) <= 0) {
    game._toast("没有可用次数了");
    return false;
  }
  if (game.war_points < type.deploy_cost()) {
    game._toast("战场点数不足");
    return false;
  }
  return true;
}

}  // namespace

// Without map data the ground is flat at 0.
double Game::_ground_y(double x, double z) const { return map_data ? map_data->gy(x, z) : 0.0; }

void Game::_free_mesh(std::shared_ptr<ModelNode>& node) {
  if (!node) return;
  // The world lets go of the model before the pointer is reset, while the node still exists.
  if (world_node) world_node->release_model(*node);
  node.reset();
}

std::unique_ptr<ModelNode> Game::_new_model(const UnitType& type, bool* plain) {
  if (!unit_models) return nullptr;
  std::unique_ptr<ModelNode> model = unit_models->model_holder(type);
  // Tells the caller that no model holder was available and the plain mesh is used, which
  // _flying_model scales differently.
  if (plain) *plain = !model;
  if (model) return model;
  // The plain mesh is requested once per type id and then shared by later nodes.
  std::shared_ptr<ModelMesh>& mesh = _mesh_cache[type.id];
  if (!mesh) mesh = unit_models->mesh_for(type);
  return unit_models->plain_node(mesh);
}

std::shared_ptr<ModelNode> Game::_flying_model(const UnitType& type) {
  // A null model is a normal result here; the strike code tests for it before placing the plane.
  if (!world_node) return nullptr;
  bool plain = false;
  std::shared_ptr<ModelNode> model = _new_model(type, &plain);
  if (!model) return nullptr;
  model->set_scale(plain ? 1.6 : 1.15);
  world_node->attach_model(*model);
  return model;
}

// ---- Plane strikes.

bool Game::request_airstrike(std::string_view type_id) {
  const UnitType* type = _type_of(type_id);
  // The affordability test stands last because it shows a toast; an unknown type or an ended
  // battle is refused silently.
  if (ended || !type || type->category() != "plane" || !strike_affordable(*this, *type)) return false;
  pending_strike_type = std::string(type_id);
  pending_air.reset();
  _toast("点击地面选择空袭目标");
  return true;
}

void Game::cancel_pending_strike() { pending_strike_type.clear(); }

bool Game::confirm_airstrike(double x, double z) {
  // Taking the pending type out first means one confirmation uses up the request, even if it is
  // then refused.
  const std::string type_id = std::exchange(pending_strike_type, {});
  if (type_id.empty()) return false;
  const UnitType* type = _type_of(type_id);
  // Online, nothing is charged yet: _do_airstrike_team pays when the order comes back in a frame.
  // The checks only keep hopeless orders from being sent.
  if (_queues_online()) {
    if (!type || remaining_avail(type_id) <= 0 || war_points < type->deploy_cost()) return false;
    _queue_local_cmd({{"a", "airstrike"}, {"id", type_id}, {"x", x}, {"z", z}});
    return true;
  }
  if (!type || !strike_affordable(*this, *type)) return false;
  war_points -= type->deploy_cost();
  ++used_avail[type_id];
  _call_airstrike(*type, x, z);
  return true;
}

void Game::_call_airstrike(const UnitType& type, double x, double z, int team) {
  // A negative team stands for the player's own.
  if (team < 0) team = player_team;
  const double angle = draw(rng) * TWO_PI;
  PlaneStrike strike;
  strike.def = &type;
  strike.team = team;
  strike.tx = x;
  strike.tz = z;
  strike.dx = std::cos(angle);
  strike.dz = std::sin(angle);
  // Half the length of the pass: a map of 4000 uses the minimum of 3200, one of 8000 gives 6000,
  // and above 10000 it is fixed at 6800.
  const double half = map_size > 10000.0 ? 6800.0 : std::max(3200.0, 0.75 * map_size);
  strike.spd = STRIKE_BASE_SPEED + type.strike.speed;
  strike.alt = 560.0 + draw(rng) * 140.0;
  // Time for the full pass: with half at 6000 and a speed of 800 it is 15 s, with the target
  // overflown at 7.5 s.
  strike.T = 2.0 * half / strike.spd;
  strike.tid = fmt::format("strike_{}", _trail_id_seq++);

  strike.mesh = _flying_model(type);
  if (strike.mesh) strike.mesh->place(x - strike.dx * half, strike.alt, z - strike.dz * half, std::atan2(strike.dx, strike.dz));
  strikes.push_back(std::move(strike));

  const int bearing = static_cast<int>(angle * 180.0 / std::numbers::pi) % 360;
  _toast(fmt::format("{}空袭来袭 · 方位 {}°", is_mine_team(team) ? "我方" : "敌方", bearing));
  _sfx("jet", 0.8);
}

void Game::_tick_strikes(double dt) {
  // Walks backwards so that erasing an entry shifts only those already handled.
  for (std::size_t i = strikes.size(); i-- > 0;) {
    PlaneStrike& strike = strikes[i];
    strike.t += dt;
    // The pass is over its target at half-time.
    const double along = strike.spd * (strike.t - strike.T / 2.0);
    const MarkPoint at{strike.tx + strike.dx * along, strike.alt, strike.tz + strike.dz * along};
    if (strike.mesh) strike.mesh->place(at.x, at.y, at.z, std::atan2(strike.dx, strike.dz));
    if (vfx) vfx->feed_trail(strike.tid, {at.x, at.y + 4.0, at.z}, "strike_jet", "");

    // The flag limits the drop to one tick, although the time condition stays true for the rest of
    // the pass.
    if (!strike.dropped && time_reached(strike.t, strike.T / 2.0)) {
      strike.dropped = true;
      const auto defends = [&](const Unit& unit) {
        if (unit.dead || !_is_enemy_team(unit.team, strike.team) || !unit.wpn) return false;
        if (unit.wpn->weapon_kind() != "aa") return false;
        return std::hypot(unit.x - strike.tx, unit.z - strike.tz) <=
               STRIKE_INTERCEPT_REACH * unit.wpn->direct_fire_range();
      };
      const bool defended = std::any_of(units.begin(), units.end(), defends);
      // The random draw happens only when a defender is in reach; several defenders do not raise
      // the chance.
      if (defended && draw(rng) < STRIKE_INTERCEPT_CHANCE) {
        _boom(at, 1.5, "ground");
        floaters.push_back({{strike.tx, _ground_y(strike.tx, strike.tz) + 70.0, strike.tz}, "空袭被防空火力拦截",
                            "#ff5a5a", 2.0, 2.0});
        _toast("空袭被防空火力拦截");
        _sfx("radio", 0.5);
        _free_mesh(strike.mesh);
        strikes.erase(strikes.begin() + static_cast<std::ptrdiff_t>(i));
        // The reference to the strike is no longer valid after the erase, so nothing below may
        // run.
        continue;
      }
      const StrikeSpec& spec = strike.def->strike;
      for (int b = 0; b < spec.bombs; ++b) {
        StrikeBomb bomb;
        bomb.x = scatter(rng, strike.tx, spec.spread);
        bomb.z = scatter(rng, strike.tz, spec.spread);
        bomb.power = spec.power;
        bomb.team = strike.team;
        bomb.ammo = spec.ammo;
        // Bombs land one after another, at 0.06, 0.15 and 0.24 s for the first three. ttl keeps
        // the starting time, from which the trail works out its progress.
        bomb.timer = 0.06 + 0.09 * b;
        bomb.ttl = bomb.timer;
        bomb.from = {at.x, at.y - 4.0, at.z};
        bomb.tid = fmt::format("b{}", _trail_id_seq++);
        bombs.push_back(std::move(bomb));
      }
    }
    // A plane that has dropped its bombs flies the second half of the pass before it is removed.
    if (time_reached(strike.t, strike.T)) {
      _free_mesh(strike.mesh);
      strikes.erase(strikes.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void Game::_tick_bombs(double dt) {
  for (std::size_t i = bombs.size(); i-- > 0;) {
    StrikeBomb& bomb = bombs[i];
    const double ground = _ground_y(bomb.x, bomb.z) + 6.0;
    if (vfx) {
      // Runs from 0 at release to 1 at landing. The extra height term is zero at both ends and
      // peaks at 11.25 halfway; it shapes the trail and has no effect on where or when the bomb
      // lands.
      const double k = std::clamp(1.0 - bomb.timer / std::max(0.05, bomb.ttl), 0.0, 1.0);
      const MarkPoint at{bomb.from.x + (bomb.x - bomb.from.x) * k,
                         bomb.from.y + (ground - bomb.from.y) * k + 45.0 * k * (1.0 - k),
                         bomb.from.z + (bomb.z - bomb.from.z) * k};
      vfx->feed_trail(bomb.tid, at, "bomb", "");
    }
    bomb.timer -= dt;
    if (bomb.timer > TIME_SLACK) continue;
    // Moved out before the erase, which would leave the reference dangling while the blast still
    // needs the data.
    const StrikeBomb landed = std::move(bomb);
    bombs.erase(bombs.begin() + static_cast<std::ptrdiff_t>(i));
    _boom({landed.x, ground, landed.z}, 1.6, "ground");
    apply_blast(landed.x, landed.z, landed.power, landed.team, landed.ammo, nullptr);
  }
}

// ---- Shells.

void Game::_launch_shell(Unit& unit, double aim_x, double aim_z, double power, double arc_scale, double spread,
                         std::string_view ammo, std::string_view trail) {
  // The spread is applied once at launch, so the landing point is fixed for the whole flight.
  const double tx = scatter(rng, aim_x, spread);
  const double tz = scatter(rng, aim_z, spread);
  Shell shell;
  shell.from = {unit.x, unit.y + LAUNCH_RISE, unit.z};
  shell.to = {tx, tz};
  shell.y1 = _ground_y(tx, tz);
  const double horizontal = std::hypot(tx - unit.x, tz - unit.z);
  // A shot over 1000 gets 300 + 90 = 390 of height; the limits are reached at about 222 and 10000.
  // The scale is applied afterwards and may go beyond them.
  shell.apex = std::clamp(300.0 + 0.09 * horizontal, 320.0, 1200.0) * arc_scale;
  const double top = std::max(shell.from.y, shell.y1) + shell.apex;
  // Free-fall time for each half of the arc, sqrt(2h / g): a climb of 440 takes sqrt(880 / 220) =
  // 2 s. The floor of 1 keeps the root valid when a small arc_scale leaves little height.
  const double rise = std::sqrt(2.0 * std::max(1.0, top - shell.from.y) / SHELL_GRAVITY);
  const double fall = std::sqrt(2.0 * std::max(1.0, top - shell.y1) / SHELL_GRAVITY);
  shell.T = std::max(0.8, rise + fall);
  shell.power = power;
  shell.ammo = std::string(ammo);
  shell.team = unit.team;
  // Holds the firer's address, so that unit must stay in place in memory until the shell lands.
  shell.killer = &unit;
  shell.fx_kind = std::string(trail);
  shells.push_back(std::move(shell));
  _sfx("incoming", 0.42, GroundPoint{tx, tz}, 1800.0);
}

void Game::_tick_shells(double dt) {
  for (std::size_t i = shells.size(); i-- > 0;) {
    Shell& shell = shells[i];
    shell.age += dt;
    // Age alone decides the landing; the position below is computed just for the trail, with 4 *
    // apex * k * (1 - k) reaching apex at k = 0.5.
    if (!time_reached(shell.age, shell.T)) {
      if (vfx) {
        if (shell.tid.empty()) shell.tid = fmt::format("sh{}", _trail_id_seq++);
        const double k = std::clamp(shell.age / std::max(0.1, shell.T), 0.0, 1.0);
        const MarkPoint at{shell.from.x + (shell.to.x - shell.from.x) * k,
                           shell.from.y + (shell.y1 - shell.from.y) * k + 4.0 * shell.apex * k * (1.0 - k),
                           shell.from.z + (shell.to.z - shell.from.z) * k};
        vfx->feed_trail(shell.tid, at, shell.fx_kind, shell.tint);
      }
      continue;
    }
    // Taken out first: a mission told of its impact may append rounds of its own.
    const Shell landed = std::move(shell);
    shells.erase(shells.begin() + static_cast<std::ptrdiff_t>(i));
    const double x = landed.to.x;
    const double z = landed.to.z;
    // Smoke counts as smoke only for support shells; any other shell explodes whatever its payload
    // says.
    if (landed.payload != "smoke" || !landed.support) _boom({x, landed.y1 + 4.0, z}, 1.5, "ground");
    if (!landed.support) {
      apply_blast(x, z, landed.power, landed.team, landed.ammo, landed.killer);
      continue;
    }
    BlastResult result;
    if (landed.payload == "smoke") {
      add_smoke_at(x, z, landed.opts.smoke_r, landed.opts.smoke_dur);
      _sfx("boom_mid", 0.32, GroundPoint{x, z}, 1300.0);
    } else if (landed.payload == "illum") {
      if (support) support->add_illum(x, z, landed.opts.illum_r, landed.opts.illum_dur);
      if (vfx && vfx->offers_illum_flare()) vfx->spawn_illum_flare(x, z, landed.opts.illum_r, landed.opts.illum_dur);
      _boom({x, landed.y1 + 120.0, z}, 1.5, "air");
      _sfx("radio", 0.35, GroundPoint{x, z}, 1300.0);
    } else {
      BlastOptions options = landed.opts;
      options.support = true;
      // Passes -1 instead of the shell's team, so support fire also hurts friendly units in reach.
      result = apply_blast(x, z, landed.power, -1, landed.ammo, landed.killer, options);
    }
    // Smoke and light report zero hits and kills, but the mission still learns that the round has
    // landed.
    if (support) support->notify_impact(landed.mission_id, result.hits, result.kills);
  }
}

// ---- The blast.

BlastResult Game::apply_blast(double x, double z, double power, int spared_team, std::string_view ammo, Unit* killer,
                              const BlastOptions& options) {
  const GroundPoint at{x, z};
  if (power >= 95.0) {
    _sfx("boom_big", 1.0, at, 2200.0);
  } else if (power >= 60.0) {
    _sfx("boom_mid", 0.9, at, 1700.0);
  } else {
    _sfx("boom_mid", 0.55, at, 1400.0);
  }
  BlastResult result;
  const double radius = power * BLAST_RADIUS_PER_POWER * options.radius_mul;
  // Written as a negation so that NaN also ends here. The sound has played by then, but neither
  // buildings nor units are touched.
  if (!(radius > 0.0)) return result;
  if (bld_damage) bld_damage->damage_at(x, z, power, options.support, ammo, options.building_radius_mul);

  // Power 100 with a multiplier of 1 gives a radius of 260 and a suppression reach of 416.
  const double suppress_reach = SUPPORT_SUPPRESS_REACH * radius;
  for (Unit& unit : units) {
    if (unit.dead || unit.team == spared_team) continue;
    const double d = std::hypot(unit.x - x, unit.z - z);
    std::optional<ShotResult> hit = Combat::splash_hit(power, d, radius, unit, ammo);
    if (!hit) {
      // A near miss by support fire still pins the unit, fading with distance: power 100 at 312 of
      // 416 adds 100 * 0.16 * 0.25 = 4 before the multiplier.
      if (options.support && d <= suppress_reach) {
        unit.suppress = std::clamp(unit.suppress + power * 0.16 * (1.0 - d / suppress_reach) * options.suppress_mul,
                                   0.0, Combat::SUPPRESS_MAX);
      }
      continue;
    }
    double damage = hit->dmg;
    // A blocked hit stays at zero, while one that got through keeps at least 1 point however small
    // the multiplier.
    if (options.damage_mul != 1.0) damage = hit->blocked ? 0.0 : std::max(1.0, round_damage(damage * options.damage_mul));
    // The reductions multiply, with rounding after each: 40 damage on a hardened unit becomes 24,
    // and cover 0.5 takes a share of 0.75, leaving 18. With cover_ignore at 0.5 the share rises to
    // 0.875 and 21 gets through.
    if (unit.harden > 0.0) damage = round_damage(damage * HARDEN_BLAST_SHARE);
    if (unit.cover < 1.0) {
      double share = 0.5 + 0.5 * unit.cover;
      if (options.cover_ignore > 0.0) share += (1.0 - share) * options.cover_ignore;
      damage = round_damage(damage * share);
    }
    hit->dmg = static_cast<int>(damage);
    Combat::apply_shot(unit, *hit);
    if (options.support) {
      // Suppression follows the share of health lost, not raw damage: 25 points from a unit with
      // 100 add 20 before the multiplier.
      unit.suppress = std::clamp(unit.suppress + damage / std::max(1.0, unit.max_hp) * 100.0 * 0.8 * options.suppress_mul,
                                 0.0, Combat::SUPPRESS_MAX);
      // Result hits count support fire only and include blocked ones; the battle statistics below
      // count damage that got through from any blast.
      ++result.hits;
    }
    if (!hit->blocked) {
      ++stat_hits;
      stat_dmg += damage;
    }
    _pop_damage(unit, *hit);
    // Checked after the damage label is raised, so the fatal hit shows its number too.
    if (unit.hp <= 0.0) {
      _kill(unit, killer);
      ++result.kills;
    }
  }
  return result;
}

}  // namespace quarn
