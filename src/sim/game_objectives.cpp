/*
 * Runs the fight over objectives and decides the battle. Ground units in a zone push a signed hold
 * value towards +1 for the attackers or -1 for the defenders, and ownership changes only at those
 * ends. Objectives held by the attackers feed their repair buff and the victory test. A decided
 * battle passes through _end, which freezes the result and clears unit orders.
 */
#include <algorithm>
#include <cmath>

#include "sim/battle_time.h"
#include "sim/game.h"

namespace quarn {

namespace {

constexpr double CONTESTED_RATE = 0.7;
constexpr double CAPTURE_SOUND_VOLUME = 0.55;

// How much faster than one unit a group of n captures.
double capture_multiplier(int n) { return std::min(Game::CAP_MAXM, 1.0 + Game::CAP_MULT * (n - 1)); }

// A unit without a type counts as ground.
bool is_ground(const Unit& unit) { return !unit.type || !unit.type->flies(); }

bool has_buff(const Objective& objective) { return objective.buff && !objective.buff->empty(); }

}  // namespace

void Game::_tick_objectives(double dt) {
  for (Objective& objective : objectives) {
    int c0 = 0;
    int c1 = 0;
    for (const Unit& unit : units) {
      if (unit.dead || !is_ground(unit) || !in_objective_zone(objective, unit.x, unit.z)) continue;
      ++(_is_attacker(unit.team) ? c0 : c1);
    }
    const double step = dt / cap_flip;
    double hold = objective.hold;
    // Alone in a zone, a side moves hold at twice the base step times its group bonus. When both
    // are present the head count difference decides: three attackers against one defender gain 2 *
    // step * 0.7, and equal numbers stand still.
    if (c0 > 0 && c1 == 0) {
      hold += step * 2.0 * capture_multiplier(c0);
    } else if (c1 > 0 && c0 == 0) {
      hold -= step * 2.0 * capture_multiplier(c1);
    } else if (c0 > 0) {
      hold += (c0 - c1) * step * CONTESTED_RATE;
    } else {
      // An empty zone drifts back to its owner's end, with min and max stopping it from
      // overshooting.
      const double home = objective.owner == 0 ? 1.0 : -1.0;
      const double drift = dt / CAP_DECAY;
      hold = home > hold ? std::min(home, hold + drift) : std::max(home, hold - drift);
    }

    int new_owner = objective.owner;
    // Between the ends the previous owner stays, so a zone does not flicker while hold crosses
    // zero.
    if (hold >= 1.0) {
      hold = 1.0;
      new_owner = 0;
    } else if (hold <= -1.0) {
      hold = -1.0;
      new_owner = 1;
    }
    objective.hold = hold;
    if (new_owner == objective.owner) continue;

    objective.owner = new_owner;
    if (world_node) world_node->set_objective_owner(objective.id, objective.owner, side_code(local_team));
    if (new_owner == 0) {
      _toast("攻方占领 " + objective.name + (has_buff(objective) ? " · 获得增益：" + objective.buff->name : ""));
    } else {
      _toast("守方夺回 " + objective.name + (has_buff(objective) ? " · 攻方增益失效" : ""));
    }
    _sfx("radio", CAPTURE_SOUND_VOLUME);
  }
}

void Game::_tick_objective_buffs(double dt) {
  const double repair = attacker_buff_add("port_repair", 0);
  if (repair <= 0.0) return;
  for (Unit& unit : units) {
    if (unit.dead || unit.riding || !_is_attacker(unit.team) || unit.hp >= unit.max_hp) continue;
    const bool in_held_zone = std::any_of(objectives.begin(), objectives.end(), [&unit](const Objective& objective) {
      return objective.owner == 0 && in_objective_zone(objective, unit.x, unit.z);
    });
    // The buff is a share of max_hp per second: 0.02 on a unit with 200 restores 4 a second. The
    // break after the any_of match means overlapping zones do not stack.
    if (in_held_zone) unit.hp = std::min(unit.max_hp, unit.hp + unit.max_hp * repair * dt);
  }
}

void Game::_check_end() {
  if (tutorial_mode || phase != BattlePhase::fight || ended) return;
  int attackers = 0;
  int defenders = 0;
  for (const Unit& unit : units) {
    if (!unit.dead) ++(_is_attacker(unit.team) ? attackers : defenders);
  }
  // all_of is true for an empty list, so a map without objectives needs the extra test.
  const bool all_held = !objectives.empty() && std::all_of(objectives.begin(), objectives.end(),
                                                           [](const Objective& objective) { return objective.owner == 0; });

  bool attackers_won = false;
  std::string text;
  // The order settles ties: if both sides are wiped out in one tick the attackers win, and holding
  // all objectives beats an expired clock.
  if (defenders == 0) {
    attackers_won = true;
    text = "守军已被肃清 · 攻方胜利";
  } else if (attackers == 0) {
    text = "攻方部队全灭 · 守军胜利";
  } else if (all_held) {
    attackers_won = true;
    std::string names;
    for (const Objective& objective : objectives) names += (names.empty() ? "" : " + ") + objective.name;
    text = "攻方占领全部目标（" + names + "）";
  } else if (match_left <= TIME_SLACK) {
    text = "时间到 · 守军守住据点 · 守方胜利";
  } else {
    return;
  }

  online_winner_team = attackers_won ? 0 : 1;
  const bool player_attacks = _is_attacker(local_team);
  // Both flags equal means the local side won: a defender wins when attackers_won is false.
  const bool win = attackers_won == player_attacks;
  if (!player_attacks) text = (win ? "守方胜利 · " : "守方战败 · ") + text;
  _end(win, text);
}

void Game::_end(bool win, std::string_view text) {
  // This method does not test ended itself; _check_end, online_finish_from_server and online_abort
  // do so before calling.
  ended = true;
  phase = BattlePhase::ended;
  result_win = win;
  result_text = std::string(text);
  _disarm_orders();
  for (Unit& unit : units) {
    unit.move_target.reset();
    unit.path.reset();
    unit.moving = false;
  }
  if (main_node && main_node->offers_result_cinematic()) main_node->play_result_cinematic(win);
}

}  // namespace quarn
