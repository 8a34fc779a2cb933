/*
 * Keeps the economy of a battle and turns it into units on the map. A team's money, deck and usage
 * counts are looked up by team number: the local team uses war_points, player_deck and used_avail,
 * while other teams use per-team maps or their computer state. A deployment passes through the
 * deck and availability checks, pays, counts the card as used, picks a spot and hands over to
 * spawn_unit. Starting the fight switches the phase and sends computer-run attackers towards the
 * objectives. Random draws come from the shared rng, so their number and order are part of the
 * battle's outcome.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

}  // namespace

// The lookup order matches _team_spend and _team_add_money, so all three reach the same purse. A
// team with no purse reads as 0.
double Game::_team_money_of(int team) const {
  if (team == local_team) return war_points;
  if (const auto money = team_money.find(team); money != team_money.end()) return money->second;
  if (const auto ai = ai_states.find(team); ai != ai_states.end()) return ai->second.money;
  return 0.0;
}

// Pays in full or not at all: a missing purse or too small a balance returns false and changes
// nothing. An amount equal to the balance is accepted and leaves 0.
bool Game::_team_spend(int team, double amount) {
  double* purse = nullptr;
  if (team == local_team) {
    purse = &war_points;
  } else if (const auto money = team_money.find(team); money != team_money.end()) {
    purse = &money->second;
  } else if (const auto ai = ai_states.find(team); ai != ai_states.end()) {
    purse = &ai->second.money;
  }
  if (!purse || *purse < amount) return false;
  *purse -= amount;
  return true;
}

void Game::_team_add_money(int team, double amount) {
  if (team == local_team) {
    war_points = std::min(POINTS_MAX, war_points + amount);
  } else if (const auto money = team_money.find(team); money != team_money.end()) {
    money->second = std::min(POINTS_MAX, money->second + amount);
  } else if (const auto ai = ai_states.find(team); ai != ai_states.end()) {
    // The purse of a computer team has no POINTS_MAX cap here, unlike the two branches above.
    ai->second.money += amount;
  }
}

// A team without its own entry in team_deck plays with the local player's deck; offline, computer
// teams get theirs this way unless an entry exists.
const Deck& Game::_team_deck_of(int team) const {
  if (team == local_team) return player_deck;
  if (const auto deck = team_deck.find(team); deck != team_deck.end()) return deck->second;
  return player_deck;
}

std::map<std::string, int>& Game::_team_used_of(int team) {
  if (team == local_team) return used_avail;
  // Indexing creates an empty count table for a team seen for the first time, which is why this
  // method cannot be const and remaining_avail does its own lookup.
  return team_used[team];
}

void Game::_team_mark_used(int team, const std::string& type_id) { ++_team_used_of(team)[type_id]; }

// Team 2 gathers at the mean of its spawn points; other teams use the common rally. With points at
// x 1000 and 1400 the result is x 1200.
GroundPoint Game::_team_rally(int team) const {
  if (team != 2) return rally;
  const std::vector<GroundPoint>& yellow = map_data ? map_data->meta.yellow_spawns : std::vector<GroundPoint>{};
  // Without spawn points team 2 stands 500 east of the rally, but no closer than 300 to the far
  // edge: rally.x 19400 on a map of 20000 gives 19700, not 19900.
  if (yellow.empty()) return {std::min(rally.x + 500.0, map_size - 300.0), rally.z};
  GroundPoint sum;
  for (const GroundPoint& point : yellow) {
    sum.x += point.x;
    sum.z += point.z;
  }
  const double n = static_cast<double>(yellow.size());
  return {sum.x / n, sum.z / n};
}

// A negative for_team means the local team. A type that is not in the deck gives 0, the same
// answer as a card that is used up, and a team with no count table still has the card's full n.
// With n = 3 and 1 used the answer is 2; overuse is floored at 0.
int Game::remaining_avail(std::string_view type_id, int for_team) const {
  const int team = for_team < 0 ? local_team : for_team;
  const DeckCard* card = find_card(_team_deck_of(team), type_id);
  if (!card) return 0;
  const std::map<std::string, int>* used = &used_avail;
  if (team != local_team) {
    const auto entry = team_used.find(team);
    if (entry == team_used.end()) return card->n;
    used = &entry->second;
  }
  const auto count = used->find(std::string(type_id));
  return std::max(0, card->n - (count == used->end() ? 0 : count->second));
}

Unit* Game::deploy_unit(std::string_view type_id) {
  if (ended) return nullptr;
  // Online, the request is checked and queued as a command, with no money or card taken here. The
  // null return therefore does not mean refusal; the toast is the sign that the order was queued.
  if (_queues_online()) {
    const UnitType* type = _type_of(type_id);
    if (!type || type->category() == "plane" || remaining_avail(type_id, local_team) == 0) return nullptr;
    if (war_points < type->deploy_cost() * attacker_buff_mul("deploy_cost_mul", local_team)) return nullptr;
    _queue_local_cmd({{"a", "deploy"}, {"id", std::string(type_id)}});
    _toast("已下达部署：" + type->name_or_id());
    return nullptr;
  }
  return _deploy_unit_team(type_id, local_team);
}

Unit* Game::_deploy_unit_team(std::string_view type_id, int team) {
  if (ended) return nullptr;
  const UnitType* type = _type_of(type_id);
  if (!type) return nullptr;
  const DeckCard* card = find_card(_team_deck_of(team), type_id);
  if (!card || remaining_avail(type_id, team) == 0) return nullptr;
  if (type->category() == "plane") return nullptr;
  // Payment comes after every other check because it changes state: a refusal above costs nothing,
  // and from here on the deployment goes through.
  if (!_team_spend(team, type->deploy_cost() * attacker_buff_mul("deploy_cost_mul", team))) return nullptr;

  const std::string id(type_id);
  _team_mark_used(team, id);
  if (team == local_team) ++tut_deploys;

  // Non-attackers appear around an objective held by owner 1. If none is held, all objectives are
  // candidates, and with no objectives at all the rally is used.
  if (!_is_attacker(team)) {
    std::vector<const Objective*> held;
    for (const Objective& objective : objectives) {
      if (objective.owner == 1) held.push_back(&objective);
    }
    if (held.empty()) {
      for (const Objective& objective : objectives) held.push_back(&objective);
    }
    GroundPoint near = rally;
    if (!held.empty()) {
      const Objective& pick = *held[rng.randi() % held.size()];
      const double angle = TWO_PI * rng.randf();
      // The distance lies between 0.28 and 0.68 of the radius, so a radius of 800 puts the unit
      // 224 to 544 from the centre, before _safe_spawn adjusts the point.
      const double distance = pick.r * (0.28 + 0.4 * rng.randf());
      near = {pick.x + std::sin(angle) * distance, pick.z + std::cos(angle) * distance};
    }
    const GroundPoint at = _safe_spawn(near.x, near.z);
    _sfx("ui_ok", 0.7);
    Unit* unit = spawn_unit(id, at.x, at.z, team, -std::numbers::pi / 2.0, card);
    // Once the fight has begun, a new ground unit walks 70 to 200 in a random direction, so that
    // reinforcements do not pile up where they appear. Flying types and units placed in the deploy
    // phase stay put.
    if (unit && phase != BattlePhase::deploy && !type->flies()) {
      const double angle = TWO_PI * rng.randf();
      const double distance = 70.0 + 130.0 * rng.randf();
      _set_move_target(*unit, _clamp_inside(unit->x + std::sin(angle) * distance, 100.0),
                       _clamp_inside(unit->z + std::cos(angle) * distance, 100.0), 60.0);
    }
    return unit;
  }

  // Attackers arrive in a ring 90 to 240 around their team's rally.
  const GroundPoint gather = _team_rally(team);
  const double angle = TWO_PI * rng.randf();
  const double distance = 90.0 + 150.0 * rng.randf();
  const GroundPoint at =
      _safe_spawn(gather.x + std::sin(angle) * distance, gather.z + std::cos(angle) * distance);
  _sfx("ui_ok", 0.7);
  // Passing x before z to atan2 makes angle 0 point along +z and pi/2 along +x, which agrees with
  // the sin-for-x, cos-for-z offsets used for positions.
  const double facing = objectives.empty()
                            ? std::numbers::pi / 2.0
                            : std::atan2(objectives[0].x - at.x, objectives[0].z - at.z);
  return spawn_unit(id, at.x, at.z, team, facing, card);
}

void Game::start_fight() {
  // Works once per battle and only from the deploy phase. A tutorial battle already begins in the
  // fight phase, so it returns here.
  if (phase != BattlePhase::deploy || ended) return;
  phase = BattlePhase::fight;
  match_left = MATCH_TIME;
  if (yellow_ordered) return;
  yellow_ordered = true;
  if (objectives.empty()) return;
  for (Unit& unit : units) {
    if (unit.dead || !_is_attacker(unit.team)) continue;
    // Online, the seat list decides which teams the computer runs; offline, it is the teams the
    // player cannot command. Units under a player's control get no opening order.
    const bool computer_run = online ? std::find(online_ai_teams.begin(), online_ai_teams.end(), unit.team) !=
                                           online_ai_teams.end()
                                     : !can_command(unit.team);
    if (!computer_run) continue;
    const bool armour = unit.type_id == "us_tank2" || unit.type_id == "us_ifv" || unit.type_id == "us_tank";
    // The listed vehicle types head for objective 0 and everything else for objective 1, or for
    // objective 0 too when there is just one.
    const Objective& goal = objectives[!armour && objectives.size() >= 2 ? 1 : 0];
    // The square root spreads goals evenly over the disc instead of crowding its centre. With r =
    // 800 the disc reaches 280, and a draw of 0.25 lands at 140, half of that.
    const double distance = goal.r * 0.35 * std::sqrt(rng.randf());
    const double angle = TWO_PI * rng.randf();
    _set_move_target(unit, _clamp_inside(goal.x + std::sin(angle) * distance, 80.0),
                     _clamp_inside(goal.z + std::cos(angle) * distance, 80.0), 80.0);
  }
}

// Needs a map at least twice the margin wide, because std::clamp requires its lower bound not to
// exceed the upper one.
double Game::_clamp_inside(double v, double margin) const { return std::clamp(v, margin, map_size - margin); }

}  // namespace quarn
