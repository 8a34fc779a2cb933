/*
 * Takes calls for artillery fire from off-map batteries and from guns on the map, and turns an
 * accepted call into a mission with a timed list of shots. A request passes through the source
 * checks, the mode check and the target resolution; the first failure ends it with an error text
 * for the player. Previews use the same path as requests, so the figures shown are computed the
 * way the mission's are. After acceptance the shots are scheduled, the source is charged and the
 * mission joins the shared list. The game must be attached through setup before a call can
 * succeed.
 */
#include "arms/fire_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "arms/fire_support_tables.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double MAP_EDGE_MARGIN = 30.0;
// Stands in for the distance to the target in preview_source, which is asked before a target is
// chosen.
constexpr double SOURCE_PREVIEW_DISTANCE = 1800.0;
constexpr double ADJUST_FFE_GAP = 2.8;  // s after the ranging round lands
// Keeps the shot offsets within 85 percent of the munition's sheaf.
constexpr double SHEAF_SPREAD = 0.85;
constexpr double GUN_EXPOSURE = 12.0;

bool has(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// An empty result means that the unit is no support gun. Callers look a found kind up in
// ONMAP_MUNITIONS with at(), which throws if a kind from SUPPORT_KINDS has no entry there.
std::string gun_kind_of(const Unit& unit) {
  const auto it = SUPPORT_KINDS.find(unit.type->kind_key());
  return it == SUPPORT_KINDS.end() ? std::string() : it->second;
}

double gun_range(const Unit& gun) { return gun.wpn ? gun.wpn->gun_range() : 4200.0; }

// A unit without an entry has not fired a mission yet and counts as ready.
double fire_mission_cooldown(const Unit& unit) {
  const auto it = unit.abil_cd.find("fire_mission");
  return it == unit.abil_cd.end() ? 0.0 : it->second;
}

// Rounds up so that a remaining 0.2 seconds reads as 1 and never as 0 while the call is still
// refused.
long whole_up(double value) { return static_cast<long>(std::ceil(value)); }

SourcePreview refusal(std::string error) {
  SourcePreview preview;
  preview.error = std::move(error);
  return preview;
}

}  // namespace

// ---- Set-up and assets.

void FireSupport::setup(Game& game) {
  game_ = &game;
  // Missions hold raw pointers to off-map assets, so they are cleared before offmap_ is emptied
  // below.
  missions.clear();
  history.clear();
  radar_events.clear();
  cb_contacts.clear();
  warnings.clear();
  illum_zones.clear();
  log_entries.clear();
  // Mission ids start again at FS1 in every match.
  mission_seq_ = 1;
  stats_.clear();
  offmap_.clear();
  for (int team : {0, 1, 2}) {
    stats_[team] = {};
    // A side without a battery list fields no off-map assets.
    const auto rows = OFFMAP.find(game._ai_team_side(team));
    if (rows == OFFMAP.end()) continue;
    for (const OffmapRow& row : rows->second) {
      OffmapAsset asset;
      asset.id = row.id;
      asset.short_name = row.short_name;
      asset.kind = row.kind;
      asset.platform = row.platform;
      asset.munitions = row.munitions;
      asset.regen = row.regen;
      asset.cost_mul = row.cost_mul;
      asset.team = team;
      asset.base_cooldown = row.cooldown;
      asset.max_stocks = row.stocks;
      asset.stocks = row.stocks;
      // Missions and previews point at these elements, so a battery list must not grow or shrink
      // while they are in use. Here it is filled before any mission of the match exists.
      offmap_[team].push_back(std::move(asset));
    }
  }
}

std::vector<const OffmapAsset*> FireSupport::get_offmap_assets(int team) const {
  std::vector<const OffmapAsset*> list;
  const auto it = offmap_.find(team);
  if (it == offmap_.end()) return list;
  for (const OffmapAsset& asset : it->second) list.push_back(&asset);
  return list;
}

OffmapAsset* FireSupport::get_asset_by_id(int team, std::string_view asset_id) {
  const auto it = offmap_.find(team);
  if (it == offmap_.end()) return nullptr;
  for (OffmapAsset& asset : it->second) {
    if (asset.id == asset_id) return &asset;
  }
  return nullptr;
}

// Lists guns that cannot fire yet as well, with their state. The ready flag asks for at least one
// round, while _check_source asks for the full count of the chosen munition, so a ready gun can
// still be refused.
std::vector<UnitAsset> FireSupport::get_unit_assets(int team) const {
  std::vector<UnitAsset> list;
  if (!game_) return list;
  for (Unit& unit : game_->units) {
    if (unit.dead || unit.team != team || unit.riding || unit.garrison) continue;
    const std::string kind = gun_kind_of(unit);
    if (kind.empty()) continue;
    UnitAsset asset;
    asset.id = object_id(unit);
    asset.unit = &unit;
    asset.short_name = unit.type->name_or_role("火炮");
    asset.name = asset.short_name;
    asset.kind = kind;
    asset.munitions = ONMAP_MUNITIONS.at(kind);
    asset.unit_rounds = unit.rounds;
    asset.deployed = unit.deployed;
    // The lower bound of 0.1 prevents a division by zero. With a set-up time of 8 and deploy_t at
    // 6 the result is 0.75.
    asset.deploy_pct = std::clamp(unit.deploy_t / std::max(0.1, setup_time_of(kind)), 0.0, 1.0);
    asset.cooldown = fire_mission_cooldown(unit);
    asset.cooldown_max = unit_cooldown_of(kind);
    asset.ready = unit.deployed && asset.cooldown <= 0.0 && unit.rounds >= 1.0 && !unit.moving &&
                  unit.suppress < SUPPRESSED_AT;
    asset.range = gun_range(unit);
    list.push_back(std::move(asset));
  }
  return list;
}

const MunitionDef* FireSupport::_def_of(std::string_view mun) const {
  const auto it = MUNITIONS.find(mun);
  return it == MUNITIONS.end() ? nullptr : &it->second;
}

bool FireSupport::_is_enemy(int a, int b) const { return game_ && Game::_is_enemy_team(a, b); }

bool FireSupport::_is_player_ctrl(int team) const {
  return game_ && (team == game_->player_team || game_->can_command(team));
}

// A free call passes even without a game, and a balance equal to the cost is enough.
bool FireSupport::_can_pay(int team, double cost) const {
  return cost <= 0.0 || (game_ && game_->_team_money_of(team) >= cost);
}

void FireSupport::_pay(int team, double cost) {
  if (cost > 0.0 && game_) game_->_team_spend(team, cost);
}

// The id is the unit's address as text. It is valid only within this run and while the unit stays
// at that address.
std::string FireSupport::object_id(const Unit& unit) { return fmt::format("{}", static_cast<const void*>(&unit)); }

// Uses game_ without a test, so the caller must have checked it, as _check_source does. Each
// lookup formats the ids of the units one by one until one matches.
Unit* FireSupport::_gun_by_id(std::string_view source_id) const {
  for (Unit& unit : game_->units) {
    if (object_id(unit) == source_id) return &unit;
  }
  return nullptr;
}

// ---- Source checks.

SourcePreview FireSupport::_check_source(int team, std::string_view source_kind, std::string_view source_id,
                                         Unit* unit, std::string_view mun) {
  // The order of the checks decides which error the player reads. The munition and the game come
  // first because the later checks use both, and nothing is charged here.
  const MunitionDef* def = _def_of(mun);
  if (!def) return refusal("未知弹药类型");
  if (!game_) return refusal("系统未初始化");
  if (game_->ended) return refusal("战斗已结束");
  if (game_->phase != BattlePhase::fight) return refusal("仅作战阶段可呼叫火力支援");
  if (game_->tutorial_mode) return refusal("教程中不开放远程支援");

  SourcePreview source;
  source.ok = true;
  // Any kind other than "offmap" is treated as a gun on the map.
  source.source_kind = source_kind == "offmap" ? "offmap" : "unit";
  source.def = def;
  source.mun = def->id;
  source.rounds = def->rounds;
  if (source_kind == "offmap") {
    OffmapAsset* asset = get_asset_by_id(team, source_id);
    if (!asset) return refusal("没有该支援资产");
    if (!has(asset->munitions, def->id)) return refusal("该资产不能使用这种弹药");
    if (asset->cooldown > 0.0) return refusal(fmt::format("该炮兵连冷却中（{} 秒）", whole_up(asset->cooldown)));
    // Stock is counted by stock_key and not by munition, so munitions with the same key draw on
    // the same shells.
    const double stock = asset->stocks[def->stock_key];
    if (stock < def->rounds) {
      return refusal(fmt::format("弹药不足（需要 {} 发，库存 {}）", def->rounds, static_cast<int>(std::floor(stock))));
    }
    // With a point cost of 40, an asset factor of 1.5 and a team factor of 0.5 the call costs 30
    // points.
    const double cost = def->point_cost * asset->cost_mul * game_->attacker_buff_mul("support_cost_mul", team);
    if (!_can_pay(team, cost)) return refusal(fmt::format("战场点数不足（需要 {} 点）", whole_up(cost)));
    source.asset = asset;
    source.kind = asset->kind.empty() ? "tube" : asset->kind;
    source.asset_id = asset->id;
    source.asset_name = asset->short_name;
    source.cost = cost;
    source.stock_key = def->stock_key;
    return source;
  }

  // A unit passed in directly wins over the id, which is searched only when the pointer is null.
  Unit* gun = unit ? unit : _gun_by_id(source_id);
  if (!gun || gun->dead) return refusal("火炮单位已不可用");
  if (gun->team != team) return refusal("不能调用其他阵营的火炮");
  const std::string kind = gun_kind_of(*gun);
  if (kind.empty()) return refusal("该单位不是间瞄火炮");
  if (!has(ONMAP_MUNITIONS.at(kind), def->id)) return refusal("该火炮不能使用这种弹药");
  if (gun->riding || gun->garrison) return refusal("火炮处于载运/驻守状态");
  if (gun->moving) return refusal("火炮正在机动，需停车展开");
  if (!gun->deployed) {
    // Rounded down and capped at 99, so the text never claims 100 percent for a gun that is still
    // refused: 7.96 of 8 gives 99.5 and shows 99.
    const double pct = std::clamp(std::floor(gun->deploy_t / setup_time_of(kind) * 100.0), 0.0, 99.0);
    return refusal(fmt::format("火炮尚未展开（{}%）", static_cast<int>(pct)));
  }
  if (gun->suppress >= SUPPRESSED_AT) return refusal("火炮正被压制，无法接受射击任务");
  const double cooldown = fire_mission_cooldown(*gun);
  if (cooldown > 0.0) return refusal(fmt::format("火炮冷却中（{} 秒）", whole_up(cooldown)));
  if (gun->rounds < def->rounds) {
    return refusal(
        fmt::format("火炮弹药不足（需要 {} 发，剩余 {}）", def->rounds, static_cast<int>(std::floor(gun->rounds))));
  }
  // No cost is set for a gun on the map: it pays with its own rounds and its cooldown, not with
  // battle points.
  source.unit = gun;
  source.kind = kind;
  source.asset_id = object_id(*gun);
  source.asset_name = gun->type->name_or_role("火炮");
  source.unit_rounds = gun->rounds;
  return source;
}

SourcePreview FireSupport::_check_mode(SourcePreview source, std::string_view mode) const {
  // An earlier refusal passes through unchanged so that its error survives. It also carries no
  // munition, which the next line would need.
  if (!source.ok) return source;
  if (!has(source.def->modes, mode)) return refusal("该弹药不支持此射击模式");
  source.mode = std::string(mode);
  source.mode_name = mode_name_of(mode);
  return source;
}

SourcePreview FireSupport::preview_source(int team, std::string_view source_kind, std::string_view source_id,
                                          Unit* unit, std::string_view mun, std::string_view mode) {
  SourcePreview source = _check_mode(_check_source(team, source_kind, source_id, unit, mun), mode);
  if (!source.ok) return source;
  // Without a target there is no observer and no jamming to measure, so the delay assumes quality
  // 0, the slowest case, and a free radio link.
  source.delay = _fdc_delay(*source.def, mode, 0.0, source.source_kind, 0.0);
  source.flight = _flight_time(*source.def, SOURCE_PREVIEW_DISTANCE);
  source.eta = source.delay + source.flight;
  return source;
}

// ---- Geometry, delay and flight.

double FireSupport::nearest_friendly_distance(int team, double x, double z) const {
  double best = 1e9;
  if (!game_) return best;
  for (const Unit& unit : game_->units) {
    if (unit.dead || unit.riding || _is_enemy(team, unit.team)) continue;
    best = std::min(best, std::hypot(unit.x - x, unit.z - z));
  }
  return best;
}

bool FireSupport::_danger_close(int team, double x, double z, const MunitionDef& def) const {
  // A round without power raises no warning. For the others the limit is 15 percent beyond the
  // blast radius: a radius of 40 warns up to 46.
  if (def.power <= 0.0) return false;
  return nearest_friendly_distance(team, x, z) <= def.blast_radius() * 1.15;
}

// Gives off-map fire a place on the map from which flight time and jamming are measured. A
// defender who holds no ground falls back to the centre of the map.
GroundPoint FireSupport::_anchor_for(int team) const {
  if (!game_) return {};
  if (Game::_is_attacker(team)) return game_->rally;
  return game_->defender_held_centre().value_or(GroundPoint{game_->map_size / 2.0, game_->map_size / 2.0});
}

GroundPoint FireSupport::_source_pos(int team, std::string_view source_kind, const Unit* gun) const {
  // A gun that has died since the call no longer gives a position, so the side's anchor takes its
  // place.
  if (source_kind != "offmap" && gun && !gun->dead) return {gun->x, gun->z};
  return _anchor_for(team);
}

GroundPoint FireSupport::_mission_source_pos(const FireMission& mission) const {
  return _source_pos(mission.team, mission.source_kind, mission.unit);
}

double FireSupport::_flight_time(const MunitionDef& def, double distance) {
  // With a minimum of 3, a speed of 300 and a distance of 1800 the flight takes 3 + 6 = 9 seconds,
  // unless flight_max is lower. The inner bound prevents a division by zero.
  return std::clamp(def.flight_min + distance / std::max(1.0, def.flight_speed), def.flight_min, def.flight_max);
}

double FireSupport::_fdc_delay(const MunitionDef& def, std::string_view mode, double q, std::string_view source_kind,
                               double comm) {
  // The mode's extra time is added before the factors, so they scale it too. A base of 6 in adjust
  // mode from a gun gives 7 * 0.8 = 5.6; full observation makes it 5.04, none 7.56. Jamming then
  // lengthens it, and it never falls below 1.5 seconds.
  double delay = def.delay;
  if (mode == "adjust") delay += 1.0;
  if (mode == "precision") delay += 0.5;
  if (source_kind != "offmap") delay *= 0.8;
  delay *= 1.35 - 0.45 * std::clamp(q, 0.0, 1.0);
  delay *= 1.0 + EwArm::COMM_FDC_ADD * std::clamp(comm, 0.0, 1.0);
  return std::max(1.5, delay);
}

// ---- Target resolution and preview.

FireSupport::Resolved FireSupport::_resolve(int team, std::string_view source_kind, std::string_view source_id,
                                            Unit* unit, std::string_view mun, std::string_view mode, double x,
                                            double z, Unit* target) {
  // Shared by preview_at and request_mission, so both apply the same rules. Payment and the random
  // draws of the shots wait for _pay_for and _schedule, which run only for a request.
  Resolved resolved;
  FirePreview& preview = resolved.preview;
  resolved.source = _check_mode(_check_source(team, source_kind, source_id, unit, mun), mode);
  const SourcePreview& source = resolved.source;
  if (!source.ok) {
    preview.error = source.error;
    return resolved;
  }
  const MunitionDef& def = *source.def;
  // A dead or friendly target is dropped without an error, and the call goes on against the bare
  // coordinates.
  Unit* counted = target && !target->dead && _is_enemy(team, target->team) ? target : nullptr;
  if (game_->map_size > 0.0) {
    x = std::clamp(x, MAP_EDGE_MARGIN, game_->map_size - MAP_EDGE_MARGIN);
    z = std::clamp(z, MAP_EDGE_MARGIN, game_->map_size - MAP_EDGE_MARGIN);
  }
  // Fire for effect keeps the chosen point, while the other modes move to the target's present
  // position. This comes after the clamp, so a unit inside the edge margin is still aimed at where
  // it stands.
  if (counted && mode != "ffe") {
    x = counted->x;
    z = counted->z;
  }
  const ObserverQuality observed = observer_quality(team, x, z, counted);
  const double q = observed.q;
  if (mode == "adjust" && q < OBSERVED_Q) {
    preview.error = "无前沿观察员，无法校射（可改用急促射，或派侦察/无人机观察）";
    return resolved;
  }
  if (source.unit) {
    // Range is measured to the final aim point, after the clamp and the move to the target.
    // Off-map batteries have no unit here and so no range limit.
    const double distance = std::hypot(source.unit->x - x, source.unit->z - z);
    const double range = gun_range(*source.unit);
    if (distance > range) {
      preview.error = fmt::format("目标超出火炮射程（{} / {} m）", static_cast<int>(distance), static_cast<int>(range));
      return resolved;
    }
  }
  const GroundPoint from = _source_pos(team, source.source_kind, source.unit);
  const double comm = _comm_jam_for(team, from, {x, z});
  const double nav = _nav_jam_for(team, from, {x, z});

  preview.ok = true;
  preview.source_kind = source.source_kind;
  preview.asset_id = source.asset_id;
  preview.kind = source.kind;
  preview.mun = def.id;
  preview.mode = std::string(mode);
  preview.def = &def;
  preview.mun_name = def.name;
  preview.mun_short = def.short_name;
  preview.mode_name = source.mode_name;
  preview.tx = x;
  preview.tz = z;
  preview.target_unit = counted;
  preview.obs_q = q;
  preview.obs_source = observed.source;
  preview.danger_close = _danger_close(team, x, z, def);
  preview.friendly_dist = nearest_friendly_distance(team, x, z);
  preview.cb_bonus = _has_cb_contact(team, x, z);
  // The same delay without radio jamming; request_mission subtracts it to tell the player how many
  // seconds the jamming adds.
  preview.delay_base = _fdc_delay(def, mode, q, source.source_kind, 0.0);
  preview.delay = _fdc_delay(def, mode, q, source.source_kind, comm);
  preview.flight = _flight_time(def, std::hypot(x - from.x, z - from.z));
  preview.eta = preview.delay + preview.flight;
  preview.rounds = def.rounds;
  preview.cost = source.cost;
  preview.radius = def.blast_radius();
  preview.guided = def.guided;
  preview.smoke = def.smoke;
  preview.illum = def.illum;
  preview.comm_jam = comm;
  preview.nav_jam = nav;
  // Unguided rounds keep a factor of 1.0, so navigation jamming does not touch their spread.
  preview.nav_mul = def.guided ? 1.0 + EwArm::NAV_CEP_ADD * nav : 1.0;
  preview.track_jam = def.guided && nav >= EwArm::NAV_TRACK_BREAK;

  const double b = def.base_cep * (preview.cb_bonus ? CB_BONUS_CEP_MUL : 1.0);
  // Stored before the mode and observer factors, because _schedule applies different factors to
  // the ranging round and to the rounds that follow it.
  resolved.base_cep = b;
  if (mode == "precision") {
    preview.cep = b * (def.guided ? 0.75 : 1.0) * preview.nav_mul;
  } else if (mode == "adjust") {
    // This is the spread after ranging. With a base of 40 and full observation it is 11.2, against
    // 22 in the branch below; at quality 0 that branch gives 54.
    preview.cep = b * (1.25 - 0.97 * q);
  } else {
    preview.cep = b * (1.35 - 0.8 * q);
  }
  // Suppression has already taken the general branch above and is widened by another 15 percent:
  // 54 becomes 62.1.
  if (mode == "suppress") preview.cep *= 1.15;
  return resolved;
}

FirePreview FireSupport::preview_at(int team, std::string_view source_kind, std::string_view source_id, Unit* unit,
                                    std::string_view mun, std::string_view mode, double x, double z, Unit* target) {
  return _resolve(team, source_kind, source_id, unit, mun, mode, x, z, target).preview;
}

// ---- The request.

std::vector<FireShot> FireSupport::_schedule(const FirePreview& preview, double base_cep) {
  const MunitionDef& def = *preview.def;
  const int n = def.rounds;
  // Suppression fires the same number of rounds at twice the interval, so the fire lasts longer.
  const double spacing = preview.mode == "suppress" ? def.spacing * 2.0 : def.spacing;
  const double sheaf = def.sheaf;
  const double q = preview.obs_q;
  const double launch = game_->clock + preview.delay;
  // Drawn once for the whole mission and before the offsets. Changing the number or order of these
  // draws shifts all later results of the shared generator.
  const double phase = game_->rng.randf() * 2.0 * std::numbers::pi;
  auto offset = [&](int j, int count) {
    // Shots divide the circle evenly, four of them 90 degrees apart, and only the distance is
    // random. The square root keeps them from crowding at the centre: a sheaf of 40 and a draw of
    // 0.25 give 40 * 0.5 * 0.85 = 17.
    const double angle = phase + 2.0 * std::numbers::pi * j / count;
    const double distance = sheaf * std::sqrt(game_->rng.randf()) * SHEAF_SPREAD;
    return GroundPoint{distance * std::cos(angle), distance * std::sin(angle)};
  };
  std::vector<FireShot> shots;
  // A munition with a single round has nothing left to fire after ranging, so it takes the plain
  // loop below.
  if (preview.mode == "adjust" && n > 1) {
    // The ranging round has no offset and a wider spread than the rest: with a base of 40 and full
    // observation 25.3, against 11.2 for the rounds after it.
    shots.push_back({launch, "range", base_cep * (1.35 - 0.8 * q) * 1.15, {}, def.power});
    // The wait starts at the impact, not at the launch. Launched at 100 with a flight of 12, the
    // ranging round is followed at 114.8, and with a spacing of 1.5 the next shot leaves at 116.3.
    const double ffe = launch + preview.flight + ADJUST_FFE_GAP;
    for (int j = 1; j < n; ++j) {
      shots.push_back({ffe + (j - 1) * spacing, "ffe", base_cep * (1.25 - 0.97 * q), offset(j, n - 1), def.power});
    }
    return shots;
  }
  for (int j = 0; j < n; ++j) {
    // A single round goes straight at the aim point, since there is no sheaf to fill.
    shots.push_back({launch + j * spacing, "ffe", preview.cep, n > 1 ? offset(j, n) : GroundPoint{}, def.power});
  }
  return shots;
}

// Expects a source that has passed _check_source: it tests neither stock nor balance again, and
// without an asset it needs a valid unit.
void FireSupport::_pay_for(const SourcePreview& source) {
  const int n = source.def->rounds;
  if (source.asset) {
    _pay(source.asset->team, source.cost);
    double& stock = source.asset->stocks[source.stock_key];
    stock = std::max(0.0, stock - n);
    source.asset->cooldown = source.asset->base_cooldown;
    return;
  }
  Unit& gun = *source.unit;
  gun.rounds = std::max(0.0, gun.rounds - n);
  gun.abil_cd["fire_mission"] = unit_cooldown_of(source.kind);
  // Firing also marks the gun as exposed for this time; an off-map battery has returned above and
  // carries no such mark.
  gun.exposed_t = GUN_EXPOSURE;
}

FireRequestResult FireSupport::request_mission(int team, std::string_view source_kind, std::string_view source_id,
                                               Unit* unit, std::string_view mun, std::string_view mode, double x,
                                               double z, Unit* target) {
  const Resolved resolved = _resolve(team, source_kind, source_id, unit, mun, mode, x, z, target);
  const FirePreview& preview = resolved.preview;
  // A refusal returns before anything is scheduled, charged or numbered, so mission ids have no
  // gaps.
  if (!preview.ok) {
    FireRequestResult refused;
    refused.error = preview.error;
    return refused;
  }
  const SourcePreview& source = resolved.source;

  auto mission = std::make_unique<FireMission>();
  mission->shots = _schedule(preview, resolved.base_cep);
  // The mission ends with its last impact: launches at 100, 102 and 104 with a flight of 12 give
  // 116.
  for (const FireShot& shot : mission->shots) mission->end_t = std::max(mission->end_t, shot.launch_t + preview.flight);
  _pay_for(source);

  mission->id = fmt::format("FS{}", mission_seq_++);
  mission->team = team;
  mission->source_kind = source.source_kind;
  mission->source_id = source.asset_id;
  mission->asset_id = source.asset_id;
  mission->unit = source.unit;
  mission->asset = source.asset;
  mission->asset_name = source.asset_name;
  mission->short_name = source.asset_name;
  mission->mun = preview.mun;
  mission->mun_name = preview.mun_name;
  mission->mun_short = preview.mun_short;
  mission->mode = preview.mode;
  mission->mode_name = preview.mode_name;
  mission->tx = preview.tx;
  mission->tz = preview.tz;
  mission->target_unit = preview.target_unit;
  mission->obs_q = preview.obs_q;
  mission->obs_source = preview.obs_source;
  mission->danger_close = preview.danger_close;
  mission->cb_bonus = preview.cb_bonus;
  mission->cost = preview.cost;
  mission->rounds = preview.rounds;
  mission->delay = preview.delay;
  mission->delay_base = preview.delay_base;
  mission->flight = preview.flight;
  mission->created = game_->clock;
  mission->bda_observed = preview.obs_q >= OBSERVED_Q;
  mission->comm_jam = preview.comm_jam;
  mission->nav_jam = preview.nav_jam;
  mission->nav_mul = preview.nav_mul;
  mission->guided = preview.guided;

  // The reference is taken before the move because the local pointer is empty afterwards. The
  // mission itself stays where it is on the heap, so the reference remains good.
  const FireMission& added = *mission;
  missions.push_back(std::move(mission));
  _team_stat_add(team, &SupportTeamStats::missions);
  const std::string call = fmt::format("{} · {} · {}", added.short_name, added.mun_short, added.mode_name);
  add_log(fmt::format("呼叫 {} → 坐标 {:.0f},{:.0f}", call, added.tx, added.tz), team);
  // The log entry above is written for every team, while the toast and the sound are limited to
  // teams under the player's control.
  if (_is_player_ctrl(team)) {
    std::string text = fmt::format("火力支援已受理：{} · 预计 {} 秒", call, whole_up(added.delay + added.flight));
    if (added.cb_bonus) text += "（反炮兵定位修正）";
    if (added.danger_close) text += "（危险距离：附近有友军！）";
    // Jamming of 0.05 or less is not mentioned. A delay of 8 against a base of 6 is shown as +2s.
    if (added.comm_jam > 0.05) text += fmt::format("（通信受扰：准备时间 +{}s）", std::lround(added.delay - added.delay_base));
    if (added.guided && added.nav_jam > 0.05) text += "（导航受扰：散布增大）";
    game_->_toast(text);
    game_->_sfx("radio", 0.55);
  }
  // The result points to the mission owned by the missions list, so it is valid only until that
  // entry is removed.
  return {true, "", &added, added.delay, added.flight, added.danger_close};
}

}  // namespace quarn
