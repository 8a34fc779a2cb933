// The per-frame update and the 0.08 s poll: clock, points, objective, buff and EW lines, the top row's
// visibility and captions, the side panels' refresh, and the hint line every frame. Labels are
// rewritten, and animated, only when their text changes.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "shell/ui_motion.h"
#include "sim/game.h"

namespace quarn {

namespace {

// Keeps the HUD in step with the game at two rates. process runs each frame for the timers,
// tutorial, hint, cooldowns and camera pad, and calls _poll when enough time has gathered for the
// labels, buttons and side panels. The poll handles the labels first, then the open panels, and
// then decides which of the selection and plot panels show. Remembered values from the previous
// pass tell the methods what has changed.
constexpr int POINTS_PULSE_STEP = 25;
// The side panels' timers sum poll steps; ten steps of 0.08 s make the 0.8 s rebuild.
constexpr double TIMER_SLACK = 1e-9;
// The losing side's share must exceed 4 % before an objective is reported as contested.
constexpr double CONTESTED = 0.04;

void set_label(Label& label, const std::string& text, Color color) {
  label.set_text(text);
  if (label.color() != color) label.set_color(color);
}

// The objective line after the objective's name, and its colour, as the player's side sees it.
std::pair<std::string, Color> objective_state(const Objective& objective, int player_team) {
  const bool attacker = Game::_is_attacker(player_team);
  const bool held = objective.owner == Game::side_code(player_team);
  // hold runs from -1, wholly the defenders', to 1, wholly the attackers'. The next lines turn it
  // into two shares that add up to 1: a hold of 0.2 gives the attackers 0.6 and the defenders 0.4,
  // so an attacking player who does not own the point reads 60 %.
  const double hold = std::clamp(objective.hold, -1.0, 1.0);
  const double attackers = (hold + 1.0) / 2.0;
  const double defenders = (1.0 - hold) / 2.0;
  const double own = attacker ? attackers : defenders;
  const double other = attacker ? defenders : attackers;
  const auto percent = [](double progress) {
    return static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * 100.0));
  };
  if (held) {
    // The owner sees the opponent's share and the other side its own, so the percentage is the
    // progress of whoever is taking the point.
    if (other <= CONTESTED) return {" · 我方控制", C_ALLY};
    return {fmt::format(" · 我方控制 · 被争夺 {}%", percent(other)), C_GOLD};
  }
  if (own <= CONTESTED) return {" · 敌方控制", C_ENEMY};
  return {fmt::format(" · 敌方控制 · 我方占领 {}%", percent(own)), C_GOLD};
}

}  // namespace

void Hud::process(double delta) {
  if (!game) return;
  _forget_older_setup();
  notice_t = std::max(0.0, notice_t - delta);
  ui_tick += delta;
  if (ui_tick >= POLL_S) {
    // Starts again from zero without carrying the excess over, so a long frame causes one poll and
    // not several. At 60 frames a second a poll comes on every fifth frame.
    ui_tick = 0.0;
    _poll();
  }
  // end_shown keeps the end screen from being opened again on later frames.
  if (game->ended && !end_shown) _show_end_screen();
  _update_tutorial_ui();
  _update_hint();
  _update_skill_cd();
  _campad_step(delta);
  // The overlay follows moving units and the camera, so it needs a redraw on frames without a poll
  // too.
  queue_redraw();
}

void Hud::_poll() {
  _update_labels();
  if (deploy_panel->visible()) _refresh_deploy_buttons();
  if (support_panel->visible()) {
    sup_ui_t += POLL_S;
    // A held finger postpones the rebuild but not the timer, so the list is rebuilt on the first
    // poll after the finger lifts. The slack matters because repeated additions of 0.08 can end a
    // hair below the limit and cost one more poll.
    if (sup_ui_t >= PANEL_REBUILD_S - TIMER_SLACK && _no_finger_down()) {
      sup_ui_t = 0.0;
      _rebuild_support_list(true);
    }
  }
  if (air_panel->visible()) {
    air_ui_t += POLL_S;
    if (air_ui_t >= PANEL_REBUILD_S - TIMER_SLACK && _no_finger_down()) {
      air_ui_t = 0.0;
      _rebuild_air_list();
    }
  }
  _update_top_button_styles();
  // The selection panel gives way while the deploy, support or air panel is open. It is set after
  // the refreshes above and so follows the state they leave.
  sel_panel->set_visible(!deploy_panel->visible() && !support_panel->visible() && !air_panel->visible());
  support_plot_panel->set_visible(game->pending_support && game->pending_support->plot);
  if (support_plot_panel->visible()) _update_support_plot_ui();
  minimap->queue_redraw();
}

bool Hud::_no_finger_down() const {
  // Without a main node there are no touches to wait for, so rebuilds go ahead.
  return !main_node || main_node->touches().empty();
}

void Hud::_update_labels() {
  _update_top_bar();
  _update_top_row();
  _update_selection();
}

void Hud::_update_top_bar() {
  // Clock. A tutorial runs past its match time with no end check: the clock stops at zero.
  if (game->phase == BattlePhase::deploy) {
    time_label->set_text("部署阶段 · 30:00");
  } else if (game->phase == BattlePhase::fight) {
    // Rounded up, so 00:00 appears when the time is really over: 61.2 s left reads 01:02.
    const long long s = std::max(0LL, static_cast<long long>(std::ceil(game->match_left)));
    time_label->set_text(fmt::format("作战 {:02d}:{:02d}", s / 60, s % 60));
  } else {
    time_label->set_text("战斗结束");
  }

  // War points, pulsing on a jump of 25 or more either way.
  const int points = static_cast<int>(game->war_points);
  points_label->set_text(fmt::format("战场点数  {}", points));
  // The first pass has no earlier value and does not pulse. The comparison is with the previous
  // poll, so a slow gain of 3 points a poll does not pulse however long it lasts.
  if (_last_points_val && std::abs(points - *_last_points_val) >= POINTS_PULSE_STEP) {
    UIMotion::pulse(points_label, 1.055f, 0.2);
  }
  _last_points_val = points;

  // Electronic warfare.
  if (game->ew) {
    const std::string status = game->ew->get_status_text(game->player_team);
    // The colour is chosen by searching the status text for the word for jamming, so a change of
    // that wording in the status must be matched here.
    set_label(*ew_label, "电磁：" + status, status.find("受扰") != std::string::npos ? C_GOLD : C_DIM);
  } else {
    ew_label->set_text("");
  }

  // The first two objectives.
  for (std::size_t i = 0; i < obj_labels.size() && i < game->objectives.size(); ++i) {
    const Objective& objective = game->objectives[i];
    const auto [state, color] = objective_state(objective, game->player_team);
    const std::string text = objective.name + state;
    // Each wording goes with one colour, so equal text means the colour is right as well.
    if (text == _last_obj_texts[i]) continue;
    _last_obj_texts[i] = text;
    set_label(*obj_labels[i], text, color);
  }

  // Objective bonuses.
  const std::vector<ObjectiveBuff> active = game->active_attacker_buffs();
  std::vector<std::string> names;
  // With no bonus active, the line lists the ones the objectives offer, or says there are none.
  if (active.empty()) {
    for (const Objective& objective : game->objectives) {
      if (objective.buff) names.push_back(objective.buff->name);
    }
    set_label(*buff_label,
              names.empty() ? "攻方增益：无" : fmt::format("据点增益：{}", fmt::join(names, " / ")), C_DIM);
  } else {
    for (const ObjectiveBuff& buff : active) names.push_back(buff.name);
    // Active bonuses belong to the attackers, so a defending player sees the same names labelled
    // as the enemy's.
    const char* prefix = Game::_is_attacker(game->player_team) ? "攻方增益：" : "敌方增益：";
    set_label(*buff_label, fmt::format("{}{}", prefix, fmt::join(names, " · ")), C_GOLD);
  }
}

void Hud::_update_top_row() {
  if (main_node) {
    const bool box = main_node->box_mode();
    _set_button_caption(*box_btn, box ? "框选 开" : "框选", box ? C_GOLD : C_TEXT);
  }
  // The box button above depends on main_node alone and is updated even without a game.
  if (!game) return;
  const bool tutorial = game->tutorial_mode;
  share_btn->set_visible(game->player_team == 0 && !tutorial);
  _set_button_caption(*share_btn, game->share_ctrl ? "友军 手动" : "友军 AI",
                      game->share_ctrl ? C_GOLD : C_TEXT);
  start_btn->set_visible(game->phase == BattlePhase::deploy && !tutorial);
  support_btn->set_visible(!tutorial);
  air_btn->set_visible(!tutorial);
}

int Hud::_own_air_threat_count() const {
  if (!game->air) return 0;
  int count = 0;
  for (const Aircraft* plane : game->air->get_aircraft(-1)) {
    // Counts planes of the player's and allied teams with a running missile warning; helicopters
    // are units and are added by the second loop.
    if (!plane->dead && !Game::_is_enemy_team(game->player_team, plane->team) && plane->rwr_t > 0.0) ++count;
  }
  for (const Unit& unit : game->units) {
    if (unit.dead || !unit.type || unit.type->kind_key() != "heli") continue;
    if (!Game::_is_enemy_team(game->player_team, unit.team) && unit.air_rwr_t > 0.0) ++count;
  }
  return count;
}

void Hud::_update_hint() {
  std::string text;
  Color color = C_GOLD;
  // The first matching case wins, so the order is the priority: a missile warning, then a pending
  // order, then passing messages, then the selected aircraft and box mode. A toast therefore stays
  // hidden while an order awaits its target.
  if (_own_air_threat_count() > 0) {
    text = "导弹告警：我方航空器正被导弹锁定！（自动释放热焰弹/箔条规避）";
    color = C_ENEMY;
  } else if (game->pending_air) {
    text = "点击地图选择空军任务区域/目标（再点「空军」取消）";
  } else if (!game->pending_strike_type.empty()) {
    text = "点击地面选择空袭目标（再点「部署」可取消）";
  } else if (game->pending_support && game->pending_support->plot) {
    text = "目标已标定：点「确认射击」/「重新选点」，或再点「支援」取消";
  } else if (game->pending_support) {
    text = "点击目标地点：点中已发现敌军=有观察校射 · 再点「支援」取消";
  } else if (!game->pending_fort.empty()) {
    text = "点击部署区地面放置工事（再点「部署」可取消）";
  } else if (game->toast_t > 0.0) {
    text = game->toast_text;
  } else if (notice_t > 0.0) {
    text = notice_text;
  } else if (game->air && game->air->get_selected_air()) {
    text = "已选战机：点地图改任务区域/航点 · 自动攻击 · 「返航」撤离";
  } else if (main_node && main_node->box_mode()) {
    text = "框选模式：单指拖出选框选中单位 · 再点「框选 开」切回平移";
  } else {
    text = "点选/移动 · 单指拖动平移 · 长按拖动或点「框选」框选 · 双指缩放/旋转/俯仰";
    color = C_DIM;
  }
  set_label(*hint_label, text, color);
  // This runs every frame, and without the comparison the refresh animation would restart each
  // time and not finish.
  if (text != _last_hint_text) {
    _last_hint_text = text;
    UIMotion::text_refresh(hint_label, 0.18, 0.28f);
  }
}

}  // namespace quarn
