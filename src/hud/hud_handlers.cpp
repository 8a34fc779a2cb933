// The information panel's and the top row's buttons, and the pause and end overlays.

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "platform/ui/color_rect.h"
#include "shell/ui_motion.h"
#include "sim/game.h"

namespace quarn {

void Hud::_on_menu_button() {
  _snd("ui_click", 0.5);
  open_pause_panel();
}

void Hud::open_pause_panel() {
  if (!game || game->ended || !pause_overlay) return;
  // The end overlay lies above the pause overlay by its z index, so it always stays on top.
  pause_overlay->show();
}

void Hud::_on_pause_resume() {
  _snd("ui_click", 0.5);
  if (pause_overlay->visible()) UIMotion::fade_out_hide(pause_overlay, 0.15);
}

void Hud::_on_replay() {
  _snd("ui_ok", 0.7);
  if (main_node) main_node->restart_battle();
}

void Hud::_on_back_lobby() {
  _snd("ui_click", 0.5);
  if (main_node) main_node->return_to_menu();
}

void Hud::_on_box_toggle() {
  _snd("ui_click", 0.5);
  if (!main_node) return;
  main_node->set_box_mode(!main_node->box_mode());
  _update_top_row();
}

void Hud::_on_share_toggle() {
  _snd("ui_click", 0.5);
  if (orders) orders->toggle_share();
}

void Hud::_on_start_fight() {
  if (!game || !orders || game->phase != BattlePhase::deploy || game->tutorial_mode) return;
  _snd("ui_ok", 0.7);
  orders->start_fight();
  _flash("作战开始 · 全单位自由交火");
}

void Hud::_on_cam_reset_pressed() {
  if (main_node) main_node->reset_camera_view();
  _snd("ui_click", 0.35);
  _flash("视角已归位");
}

}  // namespace quarn
