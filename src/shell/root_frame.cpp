// The frame driver and the match flow: the battle advances here and nowhere else.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "shell/root.h"
#include "shell/sound_node.h"
#include "shell/ui_motion.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Longest offline step in seconds. After a 0.3 s hitch the battle advances by 0.05 s and so runs
// slower instead of leaping ahead.
constexpr double OFFLINE_MAX_STEP = 0.05;
// With the yaw rate below, the camera turns by about 0.14 rad in total after a result.
constexpr double CINE_TURN_S = 2.6;
constexpr double CINE_YAW_RATE = 0.055;
const Color RESULT_BAR{0.01f, 0.012f, 0.015f, 0.92f};
const Color RESULT_GOLD = Color::hex("#ffd978");
const Color RESULT_RED = Color::hex("#e06552");
const Color RESULT_DIM_GOLD = Color::hex("#c9a227");

}  // namespace

// Camera effects come first, then the sound listener, and the battle last. In the menu the
// listener and the shake's decay still run, but the battle does not advance.
void Root::process(double delta) {
  if (_boot_flow_running || _splash_active || !game || simtest) return;
  if (battle_intro_t > 0.0 && !menu_active) {
    // A touch or held mouse button ends the pull-in at once, and the camera update below jumps to
    // the final view in the same frame.
    const bool held = !tree()->touches().empty() || tree()->mouse_button_held();
    battle_intro_t = held ? 0.0 : std::max(0.0, battle_intro_t - delta);
    _update_camera();
  }
  if (result_cine_on && !menu_active) {
    result_cine_t += delta;
    // The turn stops here, but the clock above runs on because the overlay's fades read it too.
    if (result_cine_t < CINE_TURN_S) {
      cam_yaw = std::remainder(cam_yaw + CINE_YAW_RATE * delta, 2.0 * std::numbers::pi);
      _update_camera();
    }
    _update_result_overlay();
  }
  _decay_shake(delta);
  if (audio) audio->listener = {cam_tx, cam_tz};
  if (menu_active) return;
  // Passed on before the tick, so the battle works with this frame's camera.
  game->set_camera_now(cam_dist, cam_yaw, cam_pitch, cam_tx, cam_tz);
  _long_press_step();
  // An online match gets the full delta, while the offline tick is capped.
  if (online_active && game->online) {
    _online_frame(delta);
  } else {
    game->tick(std::min(delta, OFFLINE_MAX_STEP));
  }
}

// The sides come from the world match's own list or, failing that, from the list restart_battle
// kept over the reload. A list with fewer than two entries is ignored, and setup_match then
// receives an empty one.
void Root::start_battle(std::string_view side) {
  current_side = std::string(side);
  _battle_start_presentation();
  std::vector<std::string> sides;
  if (world_match_mode && match_team_sides.size() >= 2) {
    sides = match_team_sides;
  } else if (statics().persistent_team_sides.size() >= 2) {
    sides = statics().persistent_team_sides;
  }
  if (game) {
    game->setup_match(0, side, false, sides);
    // Without a HUD nobody presses the start button: the fight starts at once.
    if (!hud) game->start_fight();
  }
  _battle_start_sound();
}

// Puts the scene into battle view. menu_active must be cleared before _apply_menu_render_state,
// which reads it to show the world and the effects.
void Root::_battle_start_presentation() {
  menu_active = false;
  // A shake left from before must not carry over into the new battle.
  shake_t = 0.0;
  shake_amp = 0.0;
  // Set before the camera is placed at the end of this method, so that its first position is
  // already the far end of the pull-in, at 1.62 times the distance.
  if (!simtest) battle_intro_t = battle_intro_dur;
  if (result_layer) result_layer->hide();
  result_cine_on = false;
  _apply_menu_render_state();
  if (menu) menu->hide();
  if (hud) {
    hud->show();
    hud->play_enter_animation();
  }
  UIMotion::page_wipe(1.0f, 0.42);
  const double size = map_data ? map_data->size_m : 20000.0;
  _apply_map_camera_key(map_data ? map_data->meta.cam_start : std::nullopt, 0.34 * size);
}

void Root::_battle_start_sound() {
  if (!audio) return;
  audio->play("ui_ok", 0.7);
  audio->set_music_intensity(0.35);
}

// Like start_battle, but always for "us", with the tutorial's own camera and without starting the
// pull-in.
void Root::start_tutorial() {
  current_side = "us";
  menu_active = false;
  if (menu) menu->hide();
  if (hud) {
    hud->show();
    hud->play_enter_animation();
  }
  UIMotion::page_wipe(1.0f, 0.42);
  _apply_menu_render_state();
  const double size = map_data ? map_data->size_m : 20000.0;
  const std::optional<MapCamera> record =
      map_data && map_data->meta.tutorial ? map_data->meta.tutorial->cam : std::nullopt;
  // A tutorial record may leave fields out, and each then has its own default. With no record at
  // all, a fixed view is used.
  if (record) {
    cam_tx = record->tx.value_or(size / 2.0);
    cam_tz = record->tz.value_or(size / 2.0);
    cam_dist = record->dist.value_or(0.34 * size);
    cam_yaw = record->yaw.value_or(std::numbers::pi / 4.0);
    cam_pitch = record->pitch.value_or(0.46);
  } else {
    cam_tx = 10060.0;
    cam_tz = 11620.0;
    cam_dist = 1900.0;
    cam_pitch = 0.46;
    cam_yaw = std::numbers::pi / 4.0;
  }
  _update_camera();
  if (game) {
    // The camera is handed over before setup_match, so the game already knows the tutorial's view
    // when the match is set up.
    game->set_camera_now(cam_dist, cam_yaw, cam_pitch, cam_tx, cam_tz);
    game->setup_match(0, "us", true);
    // Keeps the opening view, taken once all five values are final.
    game->tut_cam0 = {{"dist", cam_dist}, {"tx", cam_tx}, {"tz", cam_tz}, {"yaw", cam_yaw}, {"pitch", cam_pitch}};
  }
  if (audio) audio->play("ui_ok", 0.7);
}

// Online, leaving ends the match here and tells the server; the lobby reopens after the reload.
void Root::_leave_online_match() {
  // Does nothing offline, which lets return_to_menu call it without asking first.
  if (!online_active) return;
  online_active = false;
  if (net) {
    // The flag stays set until _next_action finds the player logged in and clears it.
    net->auto_reopen_online = true;
    // A match that has already ended is left without a message.
    if (game && game->online && !game->ended) net->ws_send({{"t", "match:leave"}});
  }
}

// What must outlive the reload goes into the statics. Offline these are the side and the team
// list, and an empty list wipes one from an earlier match. An online match leaves neither behind.
void Root::restart_battle() {
  Statics& kept = statics();
  if (online_active) {
    _leave_online_match();
    kept.auto_start_side.clear();
    kept.persistent_team_sides.clear();
  } else {
    kept.auto_start_side = current_side;
    kept.persistent_team_sides =
        world_match_mode && match_team_sides.size() >= 2 ? match_team_sides : std::vector<std::string>{};
  }
  _reload();
}

void Root::return_to_menu() {
  // Comes first because it may still have to send the leave message before the reload.
  _leave_online_match();
  statics().auto_start_side.clear();
  statics().persistent_team_sides.clear();
  _reload();
}

void Root::_set_menu_camera() {
  const double size = map_data ? map_data->size_m : 20000.0;
  const std::optional<MapCamera> record = map_data ? map_data->meta.cam_menu : std::nullopt;
  _apply_map_camera_key(record, 0.58 * size);
  // _apply_map_camera_key falls back to pi/4, about 0.785. The menu has its own default of 0.8, so
  // a recorded yaw is kept and a missing one replaced.
  cam_yaw = record && record->yaw ? *record->yaw : 0.8;
}

// Goes back one level at a time. In the menu, the open screen is asked first, then any other
// screen leads to "main", and "main" quits. In battle the HUD is asked first, then a running fight
// opens the pause panel and an ended one returns to the menu.
void Root::_handle_back_request() {
  if (_splash_active) {
    tree()->quit(0);
    return;
  }
  if (menu_active) {
    if (!menu) {
      tree()->quit(0);
    } else if (!menu->handle_back()) {
      if (menu->screen() != "main") {
        menu->show_screen("main");
      } else {
        tree()->quit(0);
      }
    }
    return;
  }
  if (hud && hud->handle_back()) return;
  // Without a HUD there is no pause panel to open, so back leaves the battle directly.
  if (!hud || (game && game->ended)) {
    return_to_menu();
  } else {
    hud->open_pause_panel();
  }
}

void Root::close_request() { tree()->quit(0); }

void Root::back_request() { _handle_back_request(); }


// ---- Result cinematic.

void Root::play_result_cinematic(bool win) {
  if (simtest) return;
  result_cine_on = true;
  // Starts the clock for the camera turn, the bars and the fades, so a second result does not pick
  // up the old time.
  result_cine_t = 0.0;
  result_win = win;
  _ensure_result_overlay();
  // Must come before the update below, which returns early while the layer is hidden.
  result_layer->show();
  UIMotion::page_wipe(1.0f, 0.55);
  result_title->set_text(win ? "胜  利" : "战  败");
  result_title->set_color(win ? RESULT_GOLD : RESULT_RED);
  result_sub->set_text(win ? "VICTORY · 战斗结束" : "DEFEAT · 战斗结束");
  _update_result_overlay();
}

// Builds the layer on first use and keeps it for later results. The bars and labels ignore the
// mouse, so they do not catch clicks meant for what lies beneath.
void Root::_ensure_result_overlay() {
  if (result_layer) return;
  result_layer = add_child(std::make_unique<CanvasLayer>(6, "ResultLayer"));
  result_layer->hide();
  const auto bar = [&](const char* name) {
    auto* rect = result_layer->add_child(std::make_unique<ColorRect>(RESULT_BAR, name));
    rect->set_mouse_filter(MouseFilter::Ignore);
    return rect;
  };
  result_top = bar("ResultTop");
  result_bottom = bar("ResultBottom");
  const auto label = [&](const char* name, int size, Color color) {
    auto* made = result_layer->add_child(std::make_unique<Label>("", name));
    made->set_font_size(size);
    made->set_color(color);
    made->set_align(HAlign::center);
    made->set_vertical_align(VAlign::center);
    made->set_mouse_filter(MouseFilter::Ignore);
    return made;
  };
  result_title = label("ResultTitle", 34, RESULT_GOLD);
  result_sub = label("ResultSub", 15, RESULT_DIM_GOLD);
}

// Recomputes the layout from the current viewport on each call, so a resized window is followed.
void Root::_update_result_overlay() {
  if (!result_layer || !result_layer->visible()) return;
  const glm::vec2 view = tree()->viewport_size();
  const float w = view.x;
  const float h = view.y;
  const double t = result_cine_t;
  // The bars grow to 62 px in 0.55 s. At 0.275 s they are 31 px high.
  const auto b = static_cast<float>(62.0 * std::clamp(t / 0.55, 0.0, 1.0));
  const auto place = [](Control& control, float left, float top, float right, float bottom) {
    // With all anchors at zero, the offsets are plain pixel positions from the top left corner.
    control.set_anchors(0.0f, 0.0f, 0.0f, 0.0f);
    control.set_offsets(left, top, right, bottom);
  };
  place(*result_top, 0.0f, 0.0f, w, b);
  place(*result_bottom, 0.0f, h - b, w, h);
  // Centres the 44 px title in the top bar. At full height it spans 9 to 53, and while the bar is
  // still low the value is negative and the title slides in with it.
  const float title_y = (b - 44.0f) / 2.0f;
  place(*result_title, 0.0f, title_y, w, title_y + 44.0f);
  // The same for the 26 px line in the bottom bar: in a 720 px view it ends up at 658 + 18 = 676.
  const float sub_y = h - b + (b - 26.0f) / 2.0f;
  place(*result_sub, 0.0f, sub_y, w, sub_y + 26.0f);
  const auto fade = [](Control& control, double alpha) {
    Color modulate = control.modulate();
    modulate.a = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    control.set_modulate(modulate);
  };
  // The title fades in from 0.25 to 0.75 s and the line below from 0.45 to 1.05 s. Before that the
  // value is negative and the clamp keeps the text invisible.
  fade(*result_title, (t - 0.25) / 0.5);
  fade(*result_sub, (t - 0.45) / 0.6);
}

}  // namespace quarn
