/*
 * Runs fire missions from the first launch to the closing report. Each tick updates batteries and
 * deployment, launches the rounds that are due, closes finished missions and then runs radar,
 * light and supply. _launch_round settles aim, scatter and interception at the moment of launch
 * and hands the battle a shell marked with the mission id. The impact returns through
 * notify_impact, and a mission closes only when its end time has passed and each fired round has
 * either been intercepted or reported.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "arms/fire_support.h"
#include "arms/fire_support_tables.h"
#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double IMPACT_EDGE_MARGIN = 20.0;
// Cap on the random error, as a multiple of the round's cep.
constexpr double MAX_ERROR_CEPS = 2.8;
// Off-map fire has no gun on the map, so its shells start this far behind the impact point and
// this much above it; the next pair serves missions whose gun is gone.
constexpr double OFFMAP_LAUNCH_BACK = 2400.0;
constexpr double OFFMAP_LAUNCH_UP = 55.0;
constexpr double LOST_GUN_LAUNCH_BACK = 2200.0;
constexpr double LOST_GUN_LAUNCH_UP = 50.0;
constexpr double GUN_MUZZLE_UP = 14.0;

// Clamps and rounds each channel to a byte. {1.0, 0.84, 0.5} becomes 255, 214 and 128, which is
// "#ffd680".
std::string hex_tint(const RgbColor& color) {
  auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  return fmt::format("#{:02x}{:02x}{:02x}", channel(color.r), channel(color.g), channel(color.b));
}

// The munition id is tested before the payload, so rockets and missiles keep their own trail
// whatever they carry.
std::string trail_kind(const MunitionDef& def, std::string_view payload) {
  if (def.id == "MISSILE") return "missile_heavy";
  if (def.id == "AREA" || def.id == "GMLRS") return "rocket";
  if (payload == "smoke") return "smoke_shell";
  if (payload == "illum") return "illum";
  return "shell";
}

// Smoke and illumination return early because they have no hits to report. For the rest, numbers
// appear only when the mission was observed; otherwise the text says the result is unconfirmed.
std::string closing_text(const FireMission& mission, const MunitionDef& def) {
  const std::string note =
      mission.intercepted_count > 0 ? fmt::format(" · {} 发被拦截", mission.intercepted_count) : std::string();
  if (def.smoke) return "烟幕任务完成" + note;
  if (def.illum) return "照明任务完成" + note;
  if (!mission.bda_observed) return "炮击结束" + note + " · 无前沿观察，战果未确认";
  const std::string result = mission.hits_so_far > 0
                                 ? fmt::format("命中 {} / 毁伤 {}", mission.hits_so_far, mission.kills_so_far)
                                 : std::string("未确认命中");
  return "炮击结束" + note + " · 战果：" + result;
}

}  // namespace

void FireSupport::tick(double dt) {
  if (!game_) return;
  const bool fighting = game_->phase == BattlePhase::fight && !game_->ended;
  _tick_assets(dt);
  _tick_deployment(dt);
  // Runs from the back because _close_mission erases the entry at i, which leaves the lower
  // indices as they were.
  for (std::size_t i = missions.size(); i-- > 0;) {
    FireMission& mission = *missions[i];
    _tick_mission(mission);
    if (!mission.active) _close_mission(i);
  }
  // Comes after the missions, so events and warnings raised by a first round in this tick are
  // already in the lists.
  _tick_radar(dt);
  _tick_illum(dt);
  if (fighting) _tick_resupply(dt);
}

// Reaches any team under player control, while _tell_player_team below reaches just the player's
// own team and adds a radio sound.
void FireSupport::_tell(int team, std::string_view text) {
  if (_is_player_ctrl(team)) game_->_toast(text);
}

void FireSupport::_tell_player_team(int team, std::string_view text) {
  if (team != game_->player_team) return;
  game_->_toast(text);
  game_->_sfx("radio", 0.55);
}

void FireSupport::_tick_assets(double dt) {
  const bool fighting = game_->phase == BattlePhase::fight && !game_->ended;
  for (auto& [team, assets] : offmap_) {
    for (OffmapAsset& asset : assets) {
      // Cool-downs run in every phase; stocks refill only while the battle is being fought.
      asset.cooldown = std::max(0.0, asset.cooldown - dt);
      if (!fighting) continue;
      for (auto& [key, stock] : asset.stocks) {
        const auto regen = asset.regen.find(key);
        // A munition without a refill rate keeps its remaining stock and does not grow.
        if (regen == asset.regen.end()) continue;
        // Needs an entry in max_stocks for each stocked munition: the index operator would create
        // a missing one as zero, and min would then empty the stock.
        stock = std::min(asset.max_stocks[key], stock + regen->second * dt);
      }
    }
  }
}

void FireSupport::_tick_deployment(double dt) {
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.riding) continue;
    const std::string kind = unit.type->kind_key();
    const bool radar = kind == "radar";
    const auto gun = SUPPORT_KINDS.find(kind);
    if (!radar && gun == SUPPORT_KINDS.end()) continue;
    // Counts down before the movement check, so a gun's exposure also fades while it drives.
    if (!radar) unit.exposed_t = std::max(0.0, unit.exposed_t - dt);
    // Partial set-up time is lost: a gun that moves just before it is ready starts again from
    // zero.
    if (unit.moving || unit.garrison) {
      unit.deploy_t = 0.0;
      unit.deployed = false;
      continue;
    }
    const double needed = radar ? RADAR_SETUP_TIME : setup_time_of(gun->second);
    unit.deploy_t = std::min(needed, unit.deploy_t + dt);
    // Units already deployed stop here, so the ready message comes once per deployment.
    if (unit.deployed || !time_reached(unit.deploy_t, needed)) continue;
    unit.deployed = true;
    if (radar) {
      if (unit.team == game_->player_team) game_->_toast(unit.type->name_or_role("雷达") + " 展开完毕 · 反炮兵探测就绪");
    } else {
      _tell(unit.team, unit.type->name_or_role("火炮") + " 已展开，可接受火力任务");
    }
  }
}

// ---- Missions.

void FireSupport::_tick_mission(FireMission& mission) {
  const MunitionDef& def = *_def_of(mission.mun);
  // A long tick may launch several rounds at once. The shots must be sorted by launch_t, because
  // the loop stops at the first one not yet due.
  while (mission.next_i < mission.shots.size() && time_reached(game_->clock, mission.shots[mission.next_i].launch_t)) {
    const FireShot shot = mission.shots[mission.next_i];
    ++mission.next_i;
    _launch_round(mission, shot);
    ++mission.fired;
  }
  // Runs once per mission, in the tick of its first launch; the flag also limits _first_fire to a
  // single call.
  if (mission.fired > 0 && !mission.sfx_played) {
    mission.sfx_played = true;
    game_->_sfx(def.sfx, 0.85);
    const std::string text =
        fmt::format("{} 开火 · 弹道飞行 {} 秒", mission.short_name, static_cast<long>(std::ceil(mission.flight)));
    _tell(mission.team, text);
    add_log(text, mission.team);
    _first_fire(mission);
  }
  const bool all_launched = mission.next_i >= mission.shots.size();
  // Intercepted rounds have no impact, so they are counted separately: four fired with one
  // intercepted need three reports. A shell that failed to report would keep the mission open.
  const bool all_resolved = mission.impacts + mission.intercepted_count >= mission.fired;
  const bool past_end = time_reached(game_->clock, mission.end_t);
  if (mission.fired == 0) {
    mission.phase_txt = "指挥所处理";
  } else if (!all_launched) {
    // The order of these tests matters: each later phase assumes that the earlier ones have been
    // ruled out.
    mission.phase_txt = "射击中";
  } else if (!past_end) {
    mission.phase_txt = "末弹飞行中";
  } else if (!all_resolved) {
    mission.phase_txt = "评估战果";
  } else {
    mission.active = false;
    mission.state = "done";
    mission.phase_txt = "完成";
  }
}

void FireSupport::_close_mission(std::size_t index) {
  // Ownership is taken out first, so the erase removes an empty pointer and the mission object
  // lives on in history.
  std::unique_ptr<FireMission> mission = std::move(missions[index]);
  missions.erase(missions.begin() + static_cast<std::ptrdiff_t>(index));
  if (_is_player_ctrl(mission->team)) {
    const std::string text = closing_text(*mission, *_def_of(mission->mun));
    game_->_toast(text);
    add_log(text, mission->team);
  }
  history.push_back(std::move(mission));
  // Destroys the oldest mission; pointers to it handed out earlier by get_history become invalid.
  if (history.size() > HISTORY_MAX) history.erase(history.begin());
}

void FireSupport::_launch_round(FireMission& mission, const FireShot& shot) {
  const MunitionDef& def = *_def_of(mission.mun);
  const int team = mission.team;
  GroundPoint aim{mission.tx, mission.tz};
  bool target_update = true;
  // Navigation jamming is looked up anew for each guided round, so a later round can track again
  // once it weakens; just the loss message is limited to one per mission.
  if (def.guided && mission.mode == "precision") {
    const double nav = _nav_jam_for(team, _mission_source_pos(mission), aim);
    if (nav >= EwArm::NAV_TRACK_BREAK) {
      target_update = false;
      if (!mission.nav_tracking_lost) {
        mission.nav_tracking_lost = true;
        _tell(team, "导航受扰：制导武器失去目标更新，按原坐标攻击");
        add_log("导航受扰：" + mission.short_name + " 制导链路断续，失去目标更新", team);
      }
    }
  }
  const Unit* target = mission.target_unit;
  if (target && !target->dead && target->hp > 0.0 && mission.obs_q >= OBSERVED_Q) {
    // In "adjust" mode only the "ffe" shots follow the target; the other shots keep the requested
    // point.
    const bool adjusted = mission.mode == "adjust" && shot.kind == "ffe";
    const bool tracked = def.guided && mission.mode == "precision" && target_update;
    if (adjusted || tracked) aim = {target->x, target->z};
  }

  const double cep = shot.cep;
  // Spread per axis, with a floor of 0.4 m so a very accurate round still scatters a little.
  const auto sigma = static_cast<float>(std::max(0.4, 0.78 * cep));
  double ex = game_->rng.randfn(0.0f, sigma);
  double ez = game_->rng.randfn(0.0f, sigma);
  const double error = std::hypot(ex, ez);
  // Scales both axes together, which keeps the direction and shortens the miss. With a cep of 85
  // the spread is 66.3 m and the miss is held to 238 m. The sheaf offset is added later and is not
  // capped.
  if (error > MAX_ERROR_CEPS * cep) {
    ex *= MAX_ERROR_CEPS * cep / error;
    ez *= MAX_ERROR_CEPS * cep / error;
  }
  double ix = aim.x + ex + shot.sheaf.x;
  double iz = aim.z + ez + shot.sheaf.z;
  if (game_->map_size > 0.0) {
    // Keeps impacts 20 m inside the map after all offsets, so fire aimed at the border lands on
    // the nearest allowed point.
    ix = std::clamp(ix, IMPACT_EDGE_MARGIN, game_->map_size - IMPACT_EDGE_MARGIN);
    iz = std::clamp(iz, IMPACT_EDGE_MARGIN, game_->map_size - IMPACT_EDGE_MARGIN);
  }
  const double iy = game_->_ground_y(ix, iz);
  // Counted before the interception roll, so intercepted rounds are part of the total of rounds.
  _team_stat_add(team, &SupportTeamStats::rounds);

  // Decided at launch, against the final impact point. An intercepted round ends here and no shell
  // is created, so it also brings no call to notify_impact.
  if (_roll_intercept(team, def, ix, iz).intercepted) {
    ++mission.intercepted_count;
    _team_stat_add(team, &SupportTeamStats::intercepted);
    game_->booms.push_back({{ix, iy + 170.0, iz}, 0.35, 0.35});
    game_->floaters.push_back({{ix, iy + 220.0, iz}, "防空拦截", "#ff7a4a", 1.6, 1.6});
    game_->_sfx("boom_mid", 0.5, GroundPoint{ix, iz}, 1800.0);
    const std::string text = "拦截告警：" + mission.short_name + " 弹药被敌方防空拦截";
    // The message appears once per mission, while each interception gets its own log line.
    if (team == game_->player_team && !mission.intercept_toasted) {
      mission.intercept_toasted = true;
      game_->_toast(text);
    }
    add_log(text, team);
    return;
  }

  Shell shell;
  // Rounds still due after the gun has died are launched all the same, from a made-up point and
  // with no killer set.
  Unit* gun = mission.unit && !mission.unit->dead ? mission.unit : nullptr;
  if (gun) {
    shell.from = {gun->x, gun->y + GUN_MUZZLE_UP, gun->z};
    shell.killer = gun;
  } else {
    const bool offmap = mission.source_kind == "offmap";
    const GroundPoint anchor = _anchor_for(team);
    const double length = std::hypot(ix - anchor.x, iz - anchor.z);
    // Unit vector from the team's anchor to the impact. Closer than a metre it falls back to the x
    // axis, to avoid dividing by almost nothing.
    const GroundPoint along = length <= 1.0 ? GroundPoint{1.0, 0.0}
                                            : GroundPoint{(ix - anchor.x) / length, (iz - anchor.z) / length};
    const double back = offmap ? OFFMAP_LAUNCH_BACK : LOST_GUN_LAUNCH_BACK;
    // From an anchor at (0, 0) to an impact at (600, 800) the direction is (0.6, 0.8), so off-map
    // fire starts at (-840, -1120).
    shell.from = {ix - along.x * back, iy + (offmap ? OFFMAP_LAUNCH_UP : LOST_GUN_LAUNCH_UP), iz - along.z * back};
  }
  shell.to = {ix, iz};
  shell.y1 = iy;
  shell.T = std::max(1.0, mission.flight);
  // The limits apply before the arc factor. Off-map fire covers 2400 m on the ground, which gives
  // 300 + 216 = 516, and a missile with arc 1.45 rises to about 748.
  shell.apex = std::clamp(300.0 + 0.09 * std::hypot(ix - shell.from.x, iz - shell.from.z), 320.0, 1200.0) * def.arc;
  shell.power = def.power;
  shell.ammo = def.ammo.empty() ? "HE" : def.ammo;
  shell.team = team;
  shell.support = true;
  shell.payload = def.illum ? "illum" : def.smoke ? "smoke" : "blast";
  const bool suppress = mission.mode == "suppress";
  shell.opts.support = true;
  shell.opts.cover_ignore = def.cover_ignore;
  // Suppressive fire trades damage for effect on morale: with HE the damage factor drops to 0.85
  // and the suppression factor rises from 1.35 to 1.6875.
  shell.opts.damage_mul = def.damage_mul * (suppress ? 0.85 : 1.0);
  shell.opts.suppress_mul = def.suppress_mul * (suppress ? 1.25 : 1.0);
  shell.opts.radius_mul = def.radius_mul;
  if (def.smoke) {
    shell.opts.smoke_r = def.smoke_r;
    shell.opts.smoke_dur = def.smoke_dur;
  }
  if (def.illum) {
    shell.opts.illum_r = def.illum_r;
    shell.opts.illum_dur = def.illum_dur;
  }
  // The only link back from the shell to its mission; notify_impact ignores an empty id.
  shell.mission_id = mission.id;
  shell.tint = hex_tint(def.tint);
  shell.fx_kind = trail_kind(def, shell.payload);
  game_->shells.push_back(std::move(shell));
}

// Each able enemy air-defence unit in reach rolls on its own until one succeeds. Two of them
// against a chance of 0.24 stop a round with 1 - 0.76 * 0.76 = 0.4224. Munitions with no chance
// draw no random number.
InterceptRoll FireSupport::_roll_intercept(int team, const MunitionDef& def, double x, double z) {
  if (!game_ || def.intercept <= 0.0) return {};
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.riding || !_is_enemy(team, unit.team)) continue;
    if (!unit.wpn || unit.wpn->weapon_kind() != "aa" || unit.suppress >= SUPPRESSED_AT || unit.rounds <= 0.0) continue;
    // Reach is measured from the unit to the impact point, with 10% beyond its air-defence range
    // allowed.
    if (std::hypot(unit.x - x, unit.z - z) > 1.1 * unit.wpn->air_defence_range()) continue;
    if (game_->rng.randf() < def.intercept) {
      // Only a success uses ammunition, half a round each; failed rolls are free.
      unit.rounds = std::max(0.0, unit.rounds - 0.5);
      return {true, &unit};
    }
  }
  return {};
}

FireMission* FireSupport::_mission_by_id(std::string_view id) {
  for (auto* list : {&missions, &history}) {
    for (auto& mission : *list) {
      if (mission->id == id) return mission.get();
    }
  }
  return nullptr;
}

void FireSupport::notify_impact(std::string_view mission_id, int hits, int kills) {
  if (mission_id.empty() || !game_) return;
  FireMission* mission = _mission_by_id(mission_id);
  // An impact for a mission that has already dropped out of history is ignored.
  if (!mission) return;
  ++mission->impacts;
  mission->hits_so_far += hits;
  mission->kills_so_far += kills;
  _team_stat_add(mission->team, &SupportTeamStats::hits, hits);
  _team_stat_add(mission->team, &SupportTeamStats::kills, kills);
  // Only the first impact is announced; later ones just add to the totals.
  if (mission->impacts != 1) return;
  _tell(mission->team, mission->bda_observed ? "弹着观察：" + mission->short_name + " 首弹落地 · 战果评估中"
                                             : "弹着：" + mission->short_name + " 弹药落地（无前沿观察）");
}

std::vector<const FireMission*> FireSupport::get_missions(int team) const {
  std::vector<const FireMission*> list;
  for (const auto& mission : missions) {
    if (team < 0 || mission->team == team) list.push_back(mission.get());
  }
  return list;
}

std::vector<const FireMission*> FireSupport::get_history(int team, int limit) const {
  std::vector<const FireMission*> list;
  // The limit counts matches, so closed missions of other teams in between do not use it up.
  for (auto it = history.rbegin(); it != history.rend() && static_cast<int>(list.size()) < limit; ++it) {
    if ((*it)->team == team) list.push_back(it->get());
  }
  return list;
}

}  // namespace quarn
