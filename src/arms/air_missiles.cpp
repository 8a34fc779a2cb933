/*
 * Carries missiles and bombs from launch to impact and applies what they do. A missile is not
 * simulated in space: it holds a start point, an elapsed time and an arrival time, and its place
 * is worked out just for drawing. Shortly before arrival an air-to-air missile makes its target
 * release a countermeasure, and on arrival a single roll decides between decoy and hit. An
 * anti-radar missile instead needs its target to keep radiating for the whole flight. Finished
 * missiles and bombs leave their list before their effect is applied.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "arms/air_operations.h"
#include "arms/air_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"
#include "sim/state_digest.h"

namespace quarn {

namespace {

constexpr double CM_LEAD = 0.45;  // s before arrival that the target releases a countermeasure
// Seconds between two smoke puffs of one missile.
constexpr double TRAIL_PUFF_S = 0.13;

bool aimed_at_aircraft(const AirMissile& missile) {
  return missile.target_kind == "air" || missile.target_kind == "plane";
}

// Rounds to the nearest whole number for messages, so 37.5 shows as 38.
std::string whole(double value) { return std::to_string(std::lround(value)); }

}  // namespace

void AirOperations::digest(StateDigest& into) const { into.add_fields(*this); }

std::vector<const AirMissile*> AirOperations::missiles() const {
  // The pointers lead into the list itself and hold only until the next launch or arrival changes
  // it.
  std::vector<const AirMissile*> found;
  found.reserve(in_flight_.size());
  for (const AirMissile& missile : in_flight_) found.push_back(&missile);
  return found;
}

// Growing the list can move its elements, so no reference to a missile may be kept across a
// launch.
void AirOperations::_launch_missile(AirMissile missile) { in_flight_.push_back(std::move(missile)); }

std::string AirOperations::_next_trail_id(std::string_view prefix) {
  // One counter serves all prefixes, and a number is not handed out twice.
  return std::string(prefix) + std::to_string(++trail_nid_);
}

void AirOperations::_release_bomb(AirBomb bomb) {
  // Only a bomb with a release point is drawn in flight, so only that kind needs a trail id.
  if (bomb.from) bomb.tid = _next_trail_id("ab");
  bombs_.push_back(std::move(bomb));
}

void AirOperations::_tick_missiles(double dt) {
  // Back to front, so erasing an arrived missile does not disturb those still to be visited.
  for (std::size_t i = in_flight_.size(); i-- > 0;) {
    AirMissile& missile = in_flight_[i];
    missile.t += dt;
    if (missile.kind == "arm") {
      // A lost lock stays lost: a radar that shuts down for one tick and comes back on has already
      // escaped.
      if (!missile.lost_lock && !_arm_target_active(missile)) missile.lost_lock = true;
    } else if (!missile.cm_done && time_reached(missile.t, missile.T - CM_LEAD)) {
      missile.cm_done = true;
      if (aimed_at_aircraft(missile)) {
        if (Aircraft* craft = _live(missile.target_id)) _auto_cm_air(*craft, missile.seeker);
      } else if (missile.target_kind == "heli") {
        _auto_cm_heli(missile.target_unit, missile.seeker);
      }
    }
    const bool arrived = time_reached(missile.t, missile.T);
    if (game_->vfx && !arrived) _draw_missile(missile, dt);
    if (!arrived) continue;
    // Moved out and erased before resolving, so the effects of the hit may change the list without
    // leaving a stale reference here.
    const AirMissile done = std::move(missile);
    in_flight_.erase(in_flight_.begin() + static_cast<std::ptrdiff_t>(i));
    _resolve_missile(done);
  }
}

void AirOperations::_draw_missile(AirMissile& missile, double dt) {
  // The id is given on first drawing, so without visual effects no number is used up.
  if (missile.id.empty()) missile.id = _next_trail_id("MS");
  MarkPoint aim;
  if (aimed_at_aircraft(missile)) {
    const Aircraft* craft = aircraft_by_id(missile.target_id);
    if (!craft) return;
    aim = {craft->x, craft->y, craft->z};
  } else {
    const Unit* unit = missile.target_unit;
    if (!unit || unit->dead) return;
    aim = {unit->x, unit->y + 25.0, unit->z};
  }
  // The point lies on the line from the launch point to where the target is now, so the path bends
  // after a moving target. At 0.5 s of 2.0 s the missile is a quarter of the way.
  const double k = std::clamp(missile.t / std::max(0.1, missile.T), 0.0, 1.0);
  const MarkPoint at{missile.x + (aim.x - missile.x) * k, missile.y0 + (aim.y - missile.y0) * k,
                     missile.z + (aim.z - missile.z) * k};
  game_->vfx->feed_trail(missile.id, at, missile.kind, "");
  missile.fx_t -= dt;
  if (missile.fx_t <= 0.0) {
    missile.fx_t = TRAIL_PUFF_S;
    game_->vfx->spawn_missile_trail(at, missile.kind);
  }
}

void AirOperations::_resolve_missile(const AirMissile& missile) {
  if (missile.kind == "arm") {
    _resolve_arm(missile);
    return;
  }
  const bool ir = missile.seeker == "ir";
  Aircraft* craft = nullptr;
  Unit* heli = nullptr;
  bool decoys = false;
  double stealth = 1.0;
  if (aimed_at_aircraft(missile)) {
    craft = _live(missile.target_id);
    // A target that died during the flight ends the missile with no hit, miss or decoy counted.
    if (!craft) return;
    // Only the matching countermeasure helps: flares against infrared, chaff against radar.
    decoys = (ir ? craft->flare_t : craft->chaff_t) > 0.0;
    stealth = craft->stealth;
  } else if (missile.target_kind == "heli") {
    heli = missile.target_unit;
    if (!heli || heli->dead) return;
    decoys = (ir ? heli->air_flare_t : heli->air_chaff_t) > 0.0;
  } else {
    return;
  }
  const MarkPoint at = craft ? MarkPoint{craft->x, craft->y, craft->z} : MarkPoint{heli->x, heli->y, heli->z};
  AirStats& stats = team_stats_[static_cast<std::size_t>(missile.lch_team)];

  double decoy_chance = decoys ? (ir ? AAM_DECOY_IR : AAM_DECOY_RADAR) : 0.0;
  // Stealth helps against radar alone, even with no chaff burning. A value of 0.6 adds 0.4 times
  // 0.25, so 0.10. Helicopters keep the 1.0 set above and gain nothing.
  if (missile.seeker == "radar" && stealth < 0.99) decoy_chance += (1.0 - stealth) * 0.25;
  // The cap leaves each missile at least a 5 percent chance to hit.
  decoy_chance = std::clamp(decoy_chance, 0.0, 0.95);
  // With no chance of a decoy the roll is skipped and no random number is drawn.
  if (decoy_chance > 0.0 && game_->rng.randf() < decoy_chance) {
    ++stats.evaded;
    game_->floaters.push_back({{at.x, at.y + 26.0, at.z}, ir ? "热焰弹诱骗" : "箔条/隐身诱骗", "#9fd0ff", 1.3, 1.3});
    if (_player_ctrl(missile.lch_team)) game_->_toast("导弹被诱骗");
    return;
  }

  // Helicopters are units, so their damage goes through the unit path; the hit and kill counters
  // below are for aircraft.
  if (heli) {
    _hurt_unit(heli, missile.dmg, missile.lch_team);
    game_->_sfx("boom_mid", 0.55, GroundPoint{at.x, at.z}, 1400.0);
    return;
  }
  craft->hp -= missile.dmg;
  ++stats.hits;
  game_->floaters.push_back({{at.x, at.y + 10.0, at.z}, fmt::format("-{}", whole(missile.dmg)), "#ff9a4a", 1.3, 1.3});
  game_->_boom(at, 1.0, "air");
  game_->_sfx("boom_mid", 0.6, GroundPoint{at.x, at.z}, 1600.0);
  if (craft->hp <= 0.0) {
    // Counted before the call because destroying the aircraft erases it; craft must not be read
    // after that.
    ++stats.kills;
    _destroy_aircraft(*craft, "shot");
  } else if (_player_ctrl(craft->team)) {
    // The fraction is cut off, so an aircraft surviving with 0.7 shows HP 0.
    game_->_toast(fmt::format("我方 {} 被导弹命中！HP {}", craft->name, std::max(0, static_cast<int>(craft->hp))));
  }
}

void AirOperations::_resolve_arm(const AirMissile& missile) {
  const int team = missile.lch_team;
  AirStats& stats = team_stats_[static_cast<std::size_t>(team)];
  Unit* target = missile.target_unit;
  // The target is checked again at impact, and passing the check also proves that the pointer is
  // not null.
  if (missile.lost_lock || !_arm_target_active(missile)) {
    ++stats.arm_missed;
    // The message appears over a target that is still alive, otherwise over the missile's launch
    // point.
    const bool alive = target && !target->dead;
    const double x = alive ? target->x : missile.x;
    const double z = alive ? target->z : missile.z;
    game_->floaters.push_back({{x, _safe_gy(x, z) + 80.0, z}, "反辐射导弹丢失目标", "#9fd0ff", 1.8, 1.8});
    if (_player_ctrl(team)) game_->_toast("反辐射导弹丢失目标：敌方辐射源已关机/转移");
    _add_log(team, "反辐射导弹失的：目标已关机或转移");
    return;
  }
  target->hp -= missile.dmg;
  ++stats.arm_hit;
  ++stats.hits;
  const double ground = _safe_gy(target->x, target->z);
  game_->_boom({target->x, ground + 16.0, target->z}, 1.3, "ground");
  game_->floaters.push_back(
      {{target->x, ground + 50.0, target->z}, "反辐射命中 -" + whole(missile.dmg), "#ffd060", 1.5, 1.5});
  game_->_sfx("boom_big", 0.85, GroundPoint{target->x, target->z}, 1800.0);
  const bool killed = target->hp <= 0.0;
  if (killed) {
    // The target's name and team are read after this, so a killed unit has to stay in memory.
    game_->_kill(*target, nullptr);
    ++stats.kills;
  }
  const std::string name = target->type ? target->type->name_or_role("辐射源") : "辐射源";
  if (_player_ctrl(team)) {
    game_->_toast("反辐射导弹命中：" + name + (killed ? " 已摧毁！" : " HP -" + whole(missile.dmg)));
  } else if (_player_ctrl(target->team)) {
    game_->_toast("我方 " + name + (killed ? " 被反辐射导弹摧毁！" : " 被反辐射导弹命中！"));
  }
  _add_log(team, "反辐射导弹命中：" + name + (killed ? "（摧毁）" : ""));
}

void AirOperations::_tick_bombs(double dt) {
  for (std::size_t i = bombs_.size(); i-- > 0;) {
    AirBomb& bomb = bombs_[i];
    if (game_->vfx && bomb.from) {
      // Flight progress from 0 to 1. With a time to fall of 2.0 and 1.5 left it is 0.25.
      const double k = std::clamp(1.0 - bomb.timer / std::max(0.05, bomb.ttl), 0.0, 1.0);
      const MarkPoint& from = *bomb.from;
      const double ground = _safe_gy(bomb.x, bomb.z) + 6.0;
      // The last height term lifts the path into an arc that is zero at both ends and peaks at
      // 11.25 halfway; at 0.25 it adds about 8.4.
      const MarkPoint at{from.x + (bomb.x - from.x) * k, from.y + (ground - from.y) * k + 45.0 * k * (1.0 - k),
                         from.z + (bomb.z - from.z) * k};
      game_->vfx->feed_trail(bomb.tid, at, "bomb", "");
    }
    bomb.timer -= dt;
    if (bomb.timer > TIME_SLACK) continue;
    const AirBomb done = std::move(bomb);
    bombs_.erase(bombs_.begin() + static_cast<std::ptrdiff_t>(i));
    // Impacts are kept at least 20 inside the map edge.
    const double x = std::clamp(done.x, 20.0, game_->map_size - 20.0);
    const double z = std::clamp(done.z, 20.0, game_->map_size - 20.0);
    game_->_boom({x, _safe_gy(x, z) + 6.0, z}, 1.5, "ground");
    game_->apply_blast(x, z, done.power, -1, done.ammo, nullptr);
    game_->_sfx("boom_big", 0.9, GroundPoint{x, z}, 2000.0);
  }
}

}  // namespace quarn
