// The computer opponent's supporting arms: fire missions, electronic warfare, sorties and the radar
// reaction to anti-radiation missiles.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "sim/battle_time.h"
#include "sim/combat.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double SUPPORT_RETRY_S = 3.0;
// Money that must remain after an off-map mission is paid for.
constexpr double OFFMAP_RESERVE = 90.0;
constexpr double CLUSTER_RADIUS = 340.0;
constexpr double GUIDED_MIN_QUALITY = 0.25;
constexpr double ADJUST_MIN_QUALITY = 0.25;
constexpr double MISSILE_ARMOR_QUALITY = 0.3;
constexpr double EW_EVAL_S = 5.0;
constexpr double EW_MOVE_BEYOND = 600.0;
constexpr double EW_ARRIVE_R = 140.0;
constexpr double EW_STANDOFF = 750.0;
constexpr double EW_RADAR_REACH = 0.95;
constexpr double EDGE_MARGIN = 100.0;
constexpr double AIR_RETRY_S = 4.0;
constexpr double RADAR_SILENCE_S = 8.0;

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool is_one_of(std::string_view kind, std::initializer_list<std::string_view> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

double distance_to(const Unit& unit, double x, double z) { return std::hypot(unit.x - x, unit.z - z); }

// An anti-radiation missile still homing on that unit.
bool homes_on(const AirMissile& missile, const Unit& unit) {
  return missile.kind == "arm" && !missile.lost_lock && missile.target_unit == &unit;
}

// The aircraft a side flies for a role: "us_f35" and "us_a10" for "us", "<side>_su34" and "<side>_su25"
// for the other side.
std::string fighter_type_of(const std::string& side) { return side + (side == "us" ? "_f35" : "_su34"); }
std::string close_support_type_of(const std::string& side) { return side + (side == "us" ? "_a10" : "_su25"); }

// A team's forward unit and the enemy nearest to it; both none without one.
struct FrontLine {
  const Unit* unit = nullptr;
  const Unit* enemy = nullptr;
};

// The forward unit is the living, not riding combat unit of the team whose nearest enemy is closest
// (the first on equal distances).
FrontLine front_line(Game& game, int team) {
  FrontLine front;
  double front_d = std::numeric_limits<double>::infinity();
  for (const Unit& unit : game.units) {
    if (unit.dead || unit.team != team || unit.riding) continue;
    if (is_one_of(unit.type->kind_key(), {"ew", "radar", "arty", "spg", "mlrs", "aa", "sam", "drone", "heli", "jet"})) {
      continue;
    }
    const Unit* enemy = game._nearest_enemy_unit(unit);
    if (!enemy) continue;
    const double d = distance_to(unit, enemy->x, enemy->z);
    if (d < front_d) {
      front_d = d;
      front = {&unit, enemy};
    }
  }
  return front;
}

// EW_STANDOFF behind the forward unit as seen from its enemy; the vehicle's own position without one.
GroundPoint standoff_behind(const FrontLine& front, GroundPoint rally, const Unit& vehicle) {
  if (!front.unit) return {vehicle.x, vehicle.z};
  double dx = front.unit->x - front.enemy->x;
  double dz = front.unit->z - front.enemy->z;
  // Two units almost on the same spot give no direction, so the rally point's direction is used,
  // and failing that a fixed one; the division by len below is then never by zero.
  if (std::hypot(dx, dz) < 1.0) {
    dx = rally.x - front.enemy->x;
    dz = rally.z - front.enemy->z;
    if (std::hypot(dx, dz) < 1.0) {
      dx = 1.0;
      dz = 0.0;
    }
  }
  const double len = std::hypot(dx, dz);
  // With the forward unit 400 metres from its enemy, the point lies 1150 metres from that enemy on
  // the same line.
  return {front.unit->x + dx / len * EW_STANDOFF, front.unit->z + dz / len * EW_STANDOFF};
}

}  // namespace

// Switches radars off while an anti-radiation missile homes on them, and on again later. The first
// loop starts the silence and the second ends it; the local player's team and teams he can command
// are left alone.
void Game::_ai_air_defense_reaction(int team) {
  if (!air || team == player_team || can_command(team)) return;
  const std::vector<const AirMissile*> missiles = air->missiles();
  for (const AirMissile* missile : missiles) {
    Unit* target = missile->target_unit;
    if (!target || !homes_on(*missile, *target) || !_is_enemy_team(missile->team, team)) continue;
    if (target->dead || target->team != team) continue;
    const std::string kind = target->type->kind_key();
    const bool radar_guided =
        kind == "radar" || kind == "sam" || (kind == "aa" && AirArm::_aa_seeker(*target) == "radar");
    // A radar that is already off is left as it is, so a second missile does not move the restore
    // time, and a radar switched off in some other way gets none and stays off.
    if (!radar_guided || target->radar_off) continue;
    target->radar_off = true;
    target->ai_radar_restore = clock + RADAR_SILENCE_S;
  }
  for (Unit& unit : units) {
    if (unit.dead || unit.team != team || !unit.radar_off || !unit.ai_radar_restore) continue;
    const bool homed_on = std::any_of(missiles.begin(), missiles.end(),
                                      [&](const AirMissile* missile) { return homes_on(*missile, unit); });
    // Both conditions must hold: the eight seconds are over and no missile still homes on the
    // unit, so the silence can last longer.
    if (homed_on || !time_reached(clock, *unit.ai_radar_restore)) continue;
    unit.radar_off = false;
    unit.ai_radar_restore.reset();
  }
}

// Tries sorties in a fixed order until one launches: a fighter against the first enemy aircraft, a
// fighter against the emitter nearest the anchor, then an attack on a ground target. A refused
// launch falls through to the next choice. A launch sets the long airGap, while failing on the
// ground target sets only AIR_RETRY_S.
void Game::_tick_ai_air(int team, AiTeamState& state) {
  if (phase != BattlePhase::fight || ended || !air || state.air_cd > 0.0) return;
  const std::string side = _ai_team_side(team);
  const std::string fighter = fighter_type_of(side);
  const UnitType* fighter_row = _type_of(fighter);
  const bool fighter_ready = air->available_count(team, fighter) > 0 &&
                             state.money >= (fighter_row ? fighter_row->ai_air_mission_cost() : 250.0);
  const auto launched = [&](const std::string& type_id, std::string_view loadout, double x, double z) {
    if (!air->launch(team, type_id, loadout, x, z).ok) return false;
    state.air_cd = ai_conf->airGap;
    return true;
  };
  if (fighter_ready) {
    for (const Aircraft* craft : air->get_aircraft(-1)) {
      if (!_is_enemy_team(team, craft->team)) continue;
      if (launched(fighter, "cap", craft->x, craft->z)) return;
      break;
    }
    const std::vector<EmitterInfo> emitters = air->get_enemy_emitters(team);
    if (!emitters.empty()) {
      const GroundPoint anchor = _ai_support_anchor(team);
      const EmitterInfo* nearest = &emitters.front();
      for (const EmitterInfo& emitter : emitters) {
        if (std::hypot(emitter.x - anchor.x, emitter.z - anchor.z) <
            std::hypot(nearest->x - anchor.x, nearest->z - anchor.z)) {
          nearest = &emitter;
        }
      }
      if (launched(fighter, "sead", nearest->x, nearest->z)) return;
    }
  }
  if (!support) return;
  const std::optional<AiFireTarget> target = _ai_pick_support_target(team);
  if (!target) {
    state.air_cd = AIR_RETRY_S;
    return;
  }
  const bool precision = target->armor >= target->soft || target->high_value;
  const std::string close_support = close_support_type_of(side);
  const auto accepts = [&](const std::string& type_id, std::string_view loadout) {
    return air->can_launch(team, type_id, loadout).ok;
  };
  std::pair<std::string, std::string_view> pick;
  // A precision target gets the fighter's strike first and close support second; for other targets
  // the order is reversed.
  if (precision && accepts(fighter, "strike")) {
    pick = {fighter, "strike"};
  } else if (accepts(close_support, "cas")) {
    pick = {close_support, "cas"};
  } else if (accepts(fighter, "strike")) {
    pick = {fighter, "strike"};
  } else {
    state.air_cd = AIR_RETRY_S;
    return;
  }
  if (!launched(pick.first, pick.second, target->x, target->z)) state.air_cd = AIR_RETRY_S;
}

int Game::def_rounds(const MunitionDef* def) { return def ? def->rounds : 1; }

// The point from which distances to emitters are measured: the rally point for attackers, and for
// defenders the centre of what they hold, if there is one.
GroundPoint Game::_ai_support_anchor(int team) const {
  if (_is_attacker(team)) return rally;
  return defender_held_centre().value_or(rally);
}

// Looks for a fire target in a fixed order and stops at the first source that has one:
// counter-battery contacts, then electronic intelligence, then the best cluster of visible
// enemies. The contacts carry no unit, only a position and fixed counts. Nothing found gives an
// empty result, which callers answer with a short retry time.
std::optional<AiFireTarget> Game::_ai_pick_support_target(int team) {
  if (support) {
    const std::vector<CbContact> contacts = support->get_cb_contacts(team);
    if (!contacts.empty()) return AiFireTarget{contacts[0].x, contacts[0].z, 2, 1, 1, nullptr, true, true, false};
  }
  if (ew) {
    const std::vector<const IntelContact*> contacts = ew->get_intel_contacts(team);
    if (!contacts.empty()) return AiFireTarget{contacts[0]->x, contacts[0]->z, 2, 2, 0, nullptr, true, false, true};
  }
  // Each visible enemy's class and value, read once for all the clusters it joins.
  struct Visible {
    Unit* unit;
    bool soft;
    bool high_value;
  };
  std::vector<Visible> visible;
  for (Unit& unit : units) {
    if (unit.dead || !_is_enemy_team(team, unit.team)) continue;
    // Unlike _nearest_enemy_unit, this keeps to enemies that are spotted or still revealed, for
    // example by the mark ability.
    if (!(unit.spotted || unit.revealed > 0.0)) continue;
    visible.push_back({&unit, Combat::class_of(unit.type) == "soft",
                       is_one_of(unit.type->kind_key(), {"arty", "spg", "mlrs", "radar", "sam", "aa", "heli"})});
  }
  std::optional<AiFireTarget> best;
  int best_score = std::numeric_limits<int>::min();
  // Each visible enemy is tried as the centre of a cluster. It counts itself as a member, so n is
  // at least 1 and the averages below are defined.
  for (const Visible& centre : visible) {
    AiFireTarget target;
    target.unit = centre.unit;
    double sx = 0.0;
    double sz = 0.0;
    for (const Visible& member : visible) {
      if (planar_distance(*member.unit, *centre.unit) > CLUSTER_RADIUS) continue;
      ++target.n;
      sx += member.unit->x;
      sz += member.unit->z;
      if (member.soft) {
        ++target.soft;
      } else {
        ++target.armor;
      }
      target.high_value = target.high_value || member.high_value;
    }
    // Three units, one of them of high value, around a revealed centre score 30 + 15 + 4 = 49,
    // more than four ordinary units with 40.
    const int score = 10 * target.n + (target.high_value ? 15 : 0) + (centre.unit->revealed > 0.0 ? 4 : 0);
    if (score <= best_score) continue;
    best_score = score;
    target.x = sx / target.n;
    target.z = sz / target.n;
    best = target;
  }
  return best;
}

// Chooses the munition by target and observation quality; an empty string means this asset has
// nothing worth firing and the caller moves on.
std::string Game::_ai_pick_munition(const std::vector<std::string>& allowed, const AiFireTarget& target,
                                    double quality, std::string_view asset_kind) {
  const auto has = [&](std::string_view mun) { return contains(allowed, mun); };
  if (asset_kind == "missile" || (allowed.size() == 1 && allowed[0] == "MISSILE")) {
    // A missile is kept for high value, four or more units, or two armoured ones seen well enough:
    // two at quality 0.3 qualify, at 0.29 they do not.
    const bool worth_it =
        target.high_value || target.n >= 4 || (target.armor >= 2 && quality >= MISSILE_ARMOR_QUALITY);
    return has("MISSILE") && worth_it ? "MISSILE" : "";
  }
  const bool hard = target.high_value || (target.armor > 0 && target.armor >= target.soft);
  // With equal counts above zero both flags are true, and the order of the tests below decides:
  // one armoured and one soft unit draw GUIDED or GMLRS before AREA or FRAG.
  const bool soft = target.soft >= target.armor;
  if (has("GUIDED") && quality >= GUIDED_MIN_QUALITY && hard) return "GUIDED";
  if (has("GMLRS") && hard) return "GMLRS";
  if (has("AREA") && soft) return "AREA";
  if (has("FRAG") && soft) return "FRAG";
  for (const char* fallback : {"HE", "AREA", "GMLRS"}) {
    if (has(fallback)) return fallback;
  }
  return "";
}

// Guided munitions prefer precision. Others use adjust only when the quality reaches 0.25, then
// ffe, and at last the first mode listed, so the munition offers the result unless it is unknown
// or lists no modes.
std::string Game::_ai_pick_mode(std::string_view mun, double quality) const {
  if (!support) return "ffe";
  const MunitionDef* def = support->_def_of(mun);
  if (!def || def->modes.empty()) return "ffe";
  const auto offered = [&](std::string_view mode) { return contains(def->modes, mode); };
  if (def->guided) return offered("precision") ? "precision" : def->modes.front();
  if (quality >= ADJUST_MIN_QUALITY && offered("adjust")) return "adjust";
  if (offered("ffe")) return "ffe";
  return def->modes.front();
}

// Starts at most one mission per call: the team's own guns are tried first, then off-map assets,
// each in list order. A granted request sets the long supportGap and ends the search; if none is
// granted, the short retry applies.
void Game::_tick_ai_support(int team, AiTeamState& state) {
  const std::optional<AiFireTarget> target = _ai_pick_support_target(team);
  if (!target) {
    state.support_cd = SUPPORT_RETRY_S;
    return;
  }
  const double q = support->observer_quality(team, target->x, target->z, target->unit).q;
  for (const UnitAsset& gun : support->get_unit_assets(team)) {
    if (!gun.ready || !gun.unit) continue;
    const std::string mun = _ai_pick_munition(gun.munitions, *target, q, gun.kind);
    const MunitionDef* def = mun.empty() ? nullptr : support->_def_of(mun);
    // Rounds are counted whole: 5.9 left cannot serve a mission of 6.
    if (!def || def_rounds(def) > std::floor(gun.unit_rounds)) continue;
    if (distance_to(*gun.unit, target->x, target->z) > gun.range) continue;
    if (support->_danger_close(team, target->x, target->z, *def)) continue;
    const std::string mode = _ai_pick_mode(mun, q);
    const FireRequestResult result =
        support->request_mission(team, "unit", gun.id, gun.unit, mun, mode, target->x, target->z, target->unit);
    if (result.ok) {
      state.support_cd = ai_conf->supportGap;
      return;
    }
  }
  const double money = _team_money_of(team);
  const double cost_buff = attacker_buff_mul("support_cost_mul", team);
  for (const OffmapAsset* asset : support->get_offmap_assets(team)) {
    if (asset->cooldown > 0.0) continue;
    const std::string mun = _ai_pick_munition(asset->munitions, *target, q, asset->kind);
    const MunitionDef* def = mun.empty() ? nullptr : support->_def_of(mun);
    if (!def) continue;
    const double cost = def->point_cost * asset->cost_mul * cost_buff;
    // A mission costing 200 needs at least 290 in the purse.
    if (money < cost + OFFMAP_RESERVE) continue;
    // Munitions may share a stock under stock_key; without one the stock goes by the munition's
    // id, and a missing entry counts as none.
    const auto stock = asset->stocks.find(def->stock_key.empty() ? def->id : def->stock_key);
    if (stock == asset->stocks.end() || stock->second < def_rounds(def)) continue;
    if (support->_danger_close(team, target->x, target->z, *def)) continue;
    const std::string mode = _ai_pick_mode(mun, q);
    const FireRequestResult result =
        support->request_mission(team, "offmap", asset->id, nullptr, mun, mode, target->x, target->z, target->unit);
    if (result.ok) {
      state.support_cd = ai_conf->supportGap;
      return;
    }
  }
  state.support_cd = SUPPORT_RETRY_S;
}

// Each jammer is judged on its own timer every EW_EVAL_S seconds: first whether it stands too far
// from its wanted place, then which mode it should use.
void Game::_tick_ai_ew(int team, AiTeamState& /*state*/, double dt) {
  std::optional<FrontLine> front;  // found once, for the first jammer that needs it
  for (Unit* vehicle : ew->get_ew_units(team)) {
    vehicle->ai_ew_t -= dt;
    if (vehicle->ai_ew_t > TIME_SLACK) continue;
    vehicle->ai_ew_t = EW_EVAL_S;
    if (!vehicle->moving && !vehicle->path) {
      if (!front) front = front_line(*this, team);
      const GroundPoint want = standoff_behind(*front, rally, *vehicle);
      // Within 600 metres of the wanted place it stays, so small shifts of the front do not keep
      // it driving.
      if (distance_to(*vehicle, want.x, want.z) > EW_MOVE_BEYOND) {
        _set_move_target(*vehicle, _clamp_inside(want.x, EDGE_MARGIN), _clamp_inside(want.z, EDGE_MARGIN), EW_ARRIVE_R);
        continue;
      }
    }
    if (!vehicle->deployed || vehicle->ew_mode_cd > 0.0) continue;
    const std::string mode = _ai_ew_pick_mode(team, *vehicle);
    if (mode != vehicle->ew_mode) ew->set_mode(*vehicle, mode);
  }
}

// The first match wins: a deployed, standing enemy radar within 95 percent of the jamming radius,
// then an enemy mission with guided munitions, else comm.
std::string Game::_ai_ew_pick_mode(int team, const Unit& vehicle) const {
  for (const Unit& unit : units) {
    if (unit.dead || !_is_enemy_team(team, unit.team) || unit.type->kind_key() != "radar") continue;
    if (unit.deployed && !unit.moving && distance_to(unit, vehicle.x, vehicle.z) <= EW_RADAR_REACH * EwArm::EW_RADIUS) {
      return "radar";
    }
  }
  if (support) {
    for (const FireMission* mission : support->get_missions(-1)) {
      if (!_is_enemy_team(team, mission->team)) continue;
      if (mission->guided || is_one_of(mission->mun, {"GUIDED", "GMLRS", "MISSILE"})) return "nav";
    }
  }
  return "comm";
}

// Searches for the forward unit anew on each call, unlike _tick_ai_ew, which shares one result
// among its jammers.
GroundPoint Game::_ai_ew_desired_pos(int team, const Unit& vehicle) {
  return standoff_behind(front_line(*this, team), rally, vehicle);
}

}  // namespace quarn
