/*
 * Decides which teams' units the local player may order, and switches shared control of allied
 * attackers on and off, dropping selections that are no longer allowed.
 */
#include "sim/battle_settings.h"
#include "sim/game.h"

namespace quarn {

bool Game::can_command(int team) const {
  if (team == player_team) return true;
  // Online, shared control never applies, even if share_ctrl is set.
  if (online) return false;
  return share_ctrl && _is_attacker(team) && _is_attacker(player_team);
}

bool Game::commandable(const Unit* unit) const { return unit && !unit->dead && can_command(unit->team); }

void Game::toggle_share() {
  if (online || tutorial_mode || !_is_attacker(player_team)) return;
  share_ctrl = !share_ctrl;
  BattleSettings::_save_bool_setting("share_ctrl", share_ctrl);
  if (!share_ctrl) {
    for (Unit& unit : units) {
      if (unit.selected && !can_command(unit.team)) unit.selected = false;
    }
  }
  _sfx("ui_click", 0.5);
  _toast(share_ctrl ? "共享控制权：开 —— 现在可以点选并指挥黄色友军" : "共享控制权：关 —— 友军交还 AI 指挥");
}

}  // namespace quarn
