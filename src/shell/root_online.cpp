// The online match: the lobby over the menu, the hand-over of the server's match record to the battle
// (through a reload when the match is on another map), the routing of lockstep and end messages, the
// status strip, the end report and the rating line.

#include <fmt/format.h>

#include <algorithm>

#include "core/log.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "shell/boot_palette.h"
#include "shell/root.h"
#include "shell/sound_node.h"
#include "sim/game.h"
#include "sim/online_match_config.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

constexpr double RATING_REFRESH_DELAY_S = 0.9;
constexpr double WAITING_SHOWN_AFTER_S = 0.6;

// A value outside the range of int gives the fallback instead of being cut to fit.
int int_field(const Json& record, std::string_view key, int fallback) {
  const Json* value = json_field(record, key);
  const auto number = value ? json_integer(*value) : std::nullopt;
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return fallback;
  return static_cast<int>(*number);
}

// A match id as text, whether the server sent it as a text or a whole number.
std::string match_id_text(const Json& record, std::string_view key) {
  const Json* value = json_field(record, key);
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  if (const auto number = json_integer(*value)) return std::to_string(*number);
  return {};
}

// Entries that are not text are skipped, and fewer than two sides left means both play "us".
std::vector<std::string> team_sides_of(const Json& match) {
  std::vector<std::string> sides;
  if (const Json* list = json_field(match, "team_sides"); list && list->is_array()) {
    for (const Json& side : *list) {
      if (side.is_string()) sides.push_back(side.get<std::string>());
    }
  }
  if (sides.size() < 2) sides = {"us", "us"};
  return sides;
}

int local_team_of(const Json& match) {
  const long long you = int_field(match, "you_seat", 0);
  if (const Json* seats = json_field(match, "seats"); seats && seats->is_array()) {
    for (const Json& seat : *seats) {
      if (!seat.is_object()) continue;
      const Json* number = json_field(seat, "seat");
      // An unreadable seat number yields an empty optional, which equals no number, so that seat
      // is passed over.
      if (number && json_integer(*number) == you) return int_field(seat, "team", 0);
    }
  }
  return 0;
}

// What the battle's reader of the record lets through but this client cannot play: team sides other
// than "us" and "ru", and a seat of its own that is not among the seats. Empty when there is none.
std::string sides_and_seat_error(const Json& match, const OnlineMatchConfig& config) {
  // A missing or null list is accepted here because team_sides_of fills in the default.
  if (const Json* list = json_field(match, "team_sides"); list && !list->is_null()) {
    if (!list->is_array()) return "team_sides is not a list";
    for (const Json& side : *list) {
      // Entries that are not text fail both comparisons too, and dump() can print whatever they
      // are.
      if (side != "us" && side != "ru") return fmt::format("team side {} is not us or ru", side.dump());
    }
  }
  const bool seated = std::any_of(config.seats.begin(), config.seats.end(),
                                  [&](const OnlineSeat& seat) { return seat.seat == config.you_seat; });
  if (!seated) return fmt::format("you_seat {} names no seat", config.you_seat);
  return {};
}

}  // namespace

void Root::open_online_lobby(std::string_view action) {
  if (online_active) return;
  _ensure_online_ui();
  // The lobby may not have been made; leaving before the menu is hidden keeps the player from an
  // empty screen.
  if (!online_ui) return;
  if (menu) menu->hide();
  // Keeps unhandled_input from taking gestures for the battlefield while the lobby is open.
  menu_active = true;
  _apply_menu_render_state();
  online_ui->show();
  online_ui->open(action);
}

// Makes the lobby once and keeps it. If the factory, layer or net is absent nothing is made, and
// the next call tries again.
void Root::_ensure_online_ui() {
  if (online_ui || !parts_.make_lobby || !ui_layer || !net) return;
  online_ui = ui_layer->add_child(parts_.make_lobby());
  online_ui->set_context(*this, *net);
  online_ui->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
  online_ui->closed.connect(this, [this] { _on_online_ui_closed(); });
}

// Serves the lobby's closed signal and also _refuse_online_match, so both ways end at the main
// menu.
void Root::_on_online_ui_closed() {
  if (menu) {
    menu->show();
    menu->show_screen("main");
  }
  _set_menu_camera();
  _apply_menu_render_state();
}

// A match whose map this client cannot load is left at once: playing it on another map would part
// this client's battle from the others'.
void Root::_refuse_online_match(std::string_view map_id) {
  if (net) net->ws_send({{"t", "match:leave"}});
  _on_online_ui_closed();
  // Shown after the return to the menu, so the message lies over it.
  _show_notice_dialog_simple("无法加入对局", fmt::format("本机没有对局地图 {}，已退出该对局。", map_id));
}

// A match on the current map begins at once. One on another map is stored, the map setting is
// changed and the root reloads; _consume_pending_online then starts it.
void Root::start_online_match(const Json& match) {
  if (online_ui) online_ui->hide();
  const std::string map_id = json_string_or(match, "map", "manhattan");
  if (map_id == map_choice) {
    _begin_online_match(match);
    return;
  }
  // Checked before anything is stored, so a refused match changes neither the map setting nor the
  // pending record.
  if (!map_packaged(map_id)) {
    log_warn("online: the match {} is on map '{}', which is not here", match_id_text(match, "id"), map_id);
    _refuse_online_match(map_id);
    return;
  }
  // The record and the map setting must be in place before _reload, as the reloaded root works
  // from them.
  statics().pending_online_match = match;
  merge_settings({{std::string(SETTING_MAP_ID.key), map_id}, {std::string(SETTING_MAP_SELECTED.key), true}});
  statics().skip_boot_splash = true;
  _reload();
}

void Root::_consume_pending_online() {
  Statics& kept = statics();
  // Until the game, HUD and menu exist, the record stays pending for a later call.
  if (!kept.pending_online_match || !game || !hud || !menu) return;
  const Json match = std::move(*kept.pending_online_match);
  // Cleared before the match starts, so one record cannot start two battles.
  kept.pending_online_match.reset();
  const std::string map_id = json_string_or(match, "map", "manhattan");
  // A map that still differs after the reload is refused here. Going through start_online_match
  // again could reload without end.
  if (map_id != map_choice) {
    _refuse_online_match(map_id);
    return;
  }
  _begin_online_match(match);
}

void Root::_begin_online_match(const Json& match) {
  // Works on a copy, because the id and the seats are rewritten for the parser.
  Json record = match;
  // The id becomes text, so that a match sent as 17 and a message naming "17" agree in _on_net_ws.
  record["match_id"] = match_id_text(match, "id");
  // Seat entries that are not records name no seat; the battle takes the others.
  if (const Json* seats = json_field(match, "seats"); seats && seats->is_array()) {
    Json kept = Json::array();
    for (const Json& seat : *seats) {
      if (seat.is_object()) kept.push_back(seat);
    }
    record["seats"] = std::move(kept);
  }
  // The whole record is checked before online state is touched, so a bad one leads to a leave
  // message and a dialog with no half-started match.
  std::string error;
  std::optional<OnlineMatchConfig> config = parse_online_match_config(record, &error);
  if (config) error = sides_and_seat_error(match, *config);
  if (!config || !error.empty()) {
    log_warn("online: the match record cannot start a battle: {}", error);
    if (net) net->ws_send({{"t", "match:leave"}});
    _show_notice_dialog_simple("无法加入对局", "对局数据无效，已退出该对局。");
    return;
  }
  // Tests whether a seed is present, not its value: a seed of 0 is kept. The fixed fallback gives
  // clients with the same record the same start.
  if (!config->seed) config->seed = 1;

  if (net) net->auto_reopen_online = false;
  // The end flags and the timer are reset together with this, or the last match's end would count
  // for the new one.
  online_active = true;
  online_report_done = false;
  online_end_handled = false;
  online_end_refresh_t = -1.0;
  online_peer_msg.clear();
  // Taken before the battle so that _run_rating_refresh can show the change.
  online_rating_before = net ? int_field(net->user.record(), "rating", 0) : 0;

  _ensure_online_status_panel();
  if (online_status_panel) {
    online_status_panel->show();
    _set_online_status_text("联机对局 · 载入中…");
  }
  _retitle_online_hud();
  if (online_ui) online_ui->hide();

  const std::vector<std::string> sides = team_sides_of(match);
  const std::string side = local_team_of(match) == 1 ? "ru" : "us";
  current_side = side;
  _battle_start_presentation();
  match_team_sides = sides;
  world_match_mode = true;
  if (game) {
    game->net = net;
    const Result set_up = game->setup_match(static_cast<std::uint64_t>(*config->seed), side, false, sides, config);
    if (!set_up) log_warn("online: the battle refused the match: {}", set_up.error);
    if (net) game->online_clock_offset = net->clock_offset_ms;
  }
  _battle_start_sound();
}

void Root::_retitle_online_hud() {
  if (hud) hud->retitle_buttons("再来一局", "返回联机大厅");
}

void Root::_connect_net_messages() {
  // The flag keeps a repeated call from connecting twice, which would handle each message twice.
  if (!net || net_messages_connected_) return;
  net_messages_connected_ = true;
  net->ws_message.connect(this, [this](const Json& message) { _on_net_ws(message); });
}

void Root::_on_net_ws(const Json& message) {
  if (!online_active || !game || !message.is_object()) return;
  // Drops messages for another match, such as late ones from a match already left.
  if (match_id_text(message, "match") != game->online_match_id) return;
  const std::string type = json_string_or(message, "t", "");
  if (type == "frames") {
    const Json* tick = json_field(message, "tick");
    const auto number = tick ? json_integer(*tick) : std::nullopt;
    const Json* frames = json_field(message, "frames");
    // A frames message without a readable tick is ignored; one without frames still passes its
    // tick on with an empty list.
    if (number) game->online_on_frames(*number, frames ? *frames : Json::array());
  } else if (type == "match_peer_lost") {
    // The server has settled the match already, so _online_frame must not report a result of its
    // own.
    online_report_done = true;
    online_peer_msg = json_string_or(message, "message", "");
    if (!game->ended) {
      const int winner = int_field(message, "winner_team", -1);
      // A missing winner reads as -1 and aborts the battle without one.
      if (winner >= 0) {
        game->online_finish_from_server(winner, online_peer_msg);
      } else {
        game->online_abort(online_peer_msg.empty() ? "对手已离开对局" : online_peer_msg);
      }
    }
    _online_after_end();
  } else if (type == "match_over") {
    online_report_done = true;
    if (!game->ended) game->online_finish_from_server(int_field(message, "winner_team", 0), "对局结束");
    _online_after_end();
  }
}

// The online branch of the frame driver, after the lockstep's step.
void Root::_online_frame(double delta) {
  game->online_step(delta);
  _update_online_status();
  if (!game->ended) {
    online_end_refresh_t = -1.0;
    return;
  }
  // Sends the result once, and just for a battle that ended with a winner and was not aborted.
  if (!online_report_done && !game->online_aborted && game->online_winner_team >= 0) {
    online_report_done = true;
    if (net) net->send_match_end(game->online_match_id, game->online_winner_team, game->elapsed);
  }
  // Called on each frame after the end; online_end_handled lets the first call through, so the
  // timer is not restarted.
  _online_after_end();
  if (online_end_refresh_t < 0.0) return;
  // Counts down from 0.9 s. A negative value means no refresh is waiting, so setting -1 afterwards
  // makes it run once.
  online_end_refresh_t -= delta;
  if (online_end_refresh_t <= 0.0) {
    online_end_refresh_t = -1.0;
    _refresh_online_rating_after_end();
  }
}

void Root::_update_online_status() {
  if (!online_status_panel || !online_status_panel->visible()) return;
  if (!game || game->ended) {
    online_status_panel->hide();
    return;
  }
  // Seats count from 0 inside the game and from 1 on the strip: seat 0 of 2 reads "1/2".
  std::string text = fmt::format("联机对局 · 席位 {}/{} · {} · 帧 {}", game->online_seat + 1, game->online_seats.size(),
                                 game->_is_attacker(game->local_team) ? "攻方" : "守方", game->online_tick);
  if (!game->online_started) {
    text += " · 即将开始…";
  } else if (game->online_wait_t > WAITING_SHOWN_AFTER_S) {
    text += " · 等待其他玩家…";
  }
  if (!online_peer_msg.empty()) text += " · " + online_peer_msg;
  _set_online_status_text(text);
}

void Root::_set_online_status_text(std::string text) {
  // Called each frame, so an unchanged text is skipped and the counter shows real writes.
  if (!online_status_label || online_status_label->text() == text) return;
  online_status_label->set_text(std::move(text));
  ++online_status_writes;
}

// Reached from the server's messages and from the frame driver; whichever comes first hides the
// strip and starts the timer.
void Root::_online_after_end() {
  if (online_end_handled) return;
  online_end_handled = true;
  if (online_status_panel) online_status_panel->hide();
  online_end_refresh_t = RATING_REFRESH_DELAY_S;
}

void Root::_refresh_online_rating_after_end() {
  if (!net || !net->logged_in) return;
  tree()->start(this, _run_rating_refresh());
}

Task Root::_run_rating_refresh() {
  const ApiResult answer = co_await net->fetch_me();
  // The HUD and game are tested after the wait, since they may have gone while the request ran.
  if (!answer.ok || !hud || !game) co_return;
  const Json& user = net->user.record();
  // With no rating in the record the old one stands in and the change reads as +0.
  const int rating = int_field(user, "rating", online_rating_before);
  const int diff = rating - online_rating_before;
  // Just the plus sign is added by hand, as a negative number prints its own: 1500 to 1488 reads
  // "-12".
  hud->set_end_detail(fmt::format("{}\n当前积分 {}（{}{}） · 总战绩 {} 胜 {} 负", game->result_text, rating,
                                  diff >= 0 ? "+" : "", diff, int_field(user, "wins", 0), int_field(user, "losses", 0)));
}

void Root::_ensure_online_status_panel() {
  if (online_status_panel || !ui_layer) return;
  auto* panel = ui_layer->add_child(std::make_unique<Panel>("OnlineStatus"));
  panel->set_anchors(0.5f, 0.0f, 0.5f, 0.0f);
  // Offsets from the top centre: 470 wide, 32 high and 6 below the edge.
  panel->set_offsets(-235.0f, 6.0f, 235.0f, 38.0f);
  panel->set_style(
      boot_box({0.02f, 0.024f, 0.03f, 0.8f}, {0.79f, 0.635f, 0.153f, 0.65f}, 1.0f, 4.0f, 14.0f, 4.0f));
  // The panel and its label both ignore the mouse, so a tap on the strip reaches what lies
  // beneath.
  panel->set_mouse_filter(MouseFilter::Ignore);
  auto* label = panel->add_child(std::make_unique<Label>("", "OnlineStatusLabel"));
  label->set_font_size(14);
  label->set_color(Color::hex("#c9a227"));
  label->set_align(HAlign::center);
  label->set_vertical_align(VAlign::center);
  label->set_mouse_filter(MouseFilter::Ignore);
  // Starts hidden; _begin_online_match shows it when a match starts.
  panel->hide();
  online_status_panel = panel;
  online_status_label = label;
}

}  // namespace quarn
