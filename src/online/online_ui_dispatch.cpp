// Socket messages, by type, whether the overlay shows or not; the invitation inbox; the match hand-over.

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "online/net.h"
#include "online/online_ui.h"
#include "platform/os.h"

namespace quarn {

// Routes each socket message to a member function by its "t" string. The handlers store the room,
// draft, queue or invitation record first, then decide whether the mode may change, and ask for a
// redraw through _queue_rebuild rather than drawing themselves. A draft outranks a room, and the
// draft and room-state handlers leave the match_wait mode alone, so late messages cannot pull the
// player out of a match that is starting. on_match_start ends the path: it sets match_wait, calls
// the start_online_match callback and hides the overlay.
void OnlineUi::dispatch(const Json& message) {
  using Handler = void (OnlineUi::*)(const Json&);
  static const std::pair<std::string_view, Handler> handlers[] = {
      {"ready", &OnlineUi::on_ready},
      {"state", &OnlineUi::on_state},
      {"draft_state", &OnlineUi::on_draft_state},
      {"room_sync_none", &OnlineUi::on_room_sync_none},
      {"presence", &OnlineUi::on_friends_changed},
      {"friend:update", &OnlineUi::on_friends_changed},
      {"friend:request", &OnlineUi::on_friends_changed},
      {"invite", &OnlineUi::on_invite},
      {"invite_sent", &OnlineUi::on_invite_sent},
      {"room_state", &OnlineUi::on_room_state},
      {"room_left", &OnlineUi::on_room_gone},
      {"room_kicked", &OnlineUi::on_room_gone},
      {"queue_joined", &OnlineUi::on_queue_joined},
      {"queue_update", &OnlineUi::on_queue_update},
      {"queue_left", &OnlineUi::on_queue_left},
      {"match_start", &OnlineUi::on_match_start_message},
      {"error", &OnlineUi::on_error},
      {"match_over", &OnlineUi::on_match_over},
      {"chat:new", &OnlineUi::_handle_chat_new},
      {"chat:sent", &OnlineUi::_handle_chat_sent},
  };
  // Anything but an object is dropped. A missing "t" becomes an empty string, which matches no
  // name in the table, so such messages and unknown types end without effect.
  if (!message.is_object()) return;
  const std::string type = json_string_or(message, "t", "");
  for (const auto& [name, handler] : handlers) {
    if (name == type) return (this->*handler)(message);
  }
}

// A draft record in the message becomes the draft; only a positive server time moves the offset.
bool OnlineUi::take_draft(const Json& message) {
  const Json& record = record_of(message, "draft");
  // False lets on_ready and on_state go on to the room record; true ends them, so a message
  // holding both leaves the room as it was.
  if (empty(record)) return false;
  draft = record;
  const auto server_time = json_number(draft, "server_time");
  if (server_time && *server_time > 0.0) draft_offset_ms = *server_time - static_cast<double>(unix_time_msec());
  // The draft is already stored by now, even when the overlay is hidden or waiting for a match;
  // only the switch of screen depends on this test.
  if (visible() && mode != OverlayMode::match_wait) {
    mode = OverlayMode::draft;
    _queue_rebuild();
  }
  return true;
}

void OnlineUi::on_ready(const Json& message) {
  friends_dirty = true;
  if (take_draft(message)) return;
  if (const Json& record = record_of(message, "room"); !empty(record)) {
    room = record;
    // The room is kept in any mode, but only a visible lobby moves to it; a login or queue screen
    // stays where it is.
    if (visible() && mode == OverlayMode::lobby) {
      mode = OverlayMode::room;
      _queue_rebuild();
    }
  } else if (mode == OverlayMode::lobby || mode == OverlayMode::room) {
    _queue_rebuild();
  }
}

void OnlineUi::on_state(const Json& message) {
  if (take_draft(message)) return;
  const Json& record = record_of(message, "room");
  // No room in the message means no news: the room already held stays.
  if (empty(record)) return;
  room = record;
  if (visible() && mode != OverlayMode::match_wait && mode != OverlayMode::draft) {
    mode = OverlayMode::room;
    _queue_rebuild();
  }
}

void OnlineUi::on_draft_state(const Json& message) {
  // Unlike take_draft, this replaces the draft even with an empty record, and the mode changes
  // while hidden too.
  draft = record_of(message, "draft");
  const auto server_time = json_number(draft, "server_time");
  if (server_time && *server_time > 0.0) draft_offset_ms = *server_time - static_cast<double>(unix_time_msec());
  if (mode == OverlayMode::match_wait) return;
  mode = OverlayMode::draft;
  _queue_rebuild();
}

void OnlineUi::on_room_sync_none(const Json&) {
  if (mode != OverlayMode::room) return;
  room = Json::object();
  mode = OverlayMode::lobby;
  _queue_rebuild();
}

void OnlineUi::on_friends_changed(const Json&) {
  // Only a flag: process does the fetch on the next visible, signed-in frame.
  friends_dirty = true;
  if (mode == OverlayMode::lobby) _queue_rebuild();
}

void OnlineUi::on_invite(const Json& message) {
  const std::string code = text_of(message, "code");
  for (const Json& held : invites_inbox) {
    // One entry for each room code. A repeated invitation is ignored and the first one keeps its
    // place in the queue.
    if (text_of(held, "code") == code) return;
  }
  invites_inbox.push_back(message);
  if (mode == OverlayMode::lobby || mode == OverlayMode::room) _queue_rebuild();
}

void OnlineUi::on_invite_sent(const Json& message) {
  const std::string name = json_string_or(record_of(message, "to"), "name", "");
  _set_msg(json_bool_or(message, "online", false) ? fmt::format("已邀请 {}（在线，已送达）", name)
                                                  : fmt::format("已邀请 {}（离线，上线后可见）", name));
}

void OnlineUi::on_room_state(const Json& message) {
  // Stored before the mode test, so the room stays current during a draft or a match without
  // changing the screen.
  room = record_of(message, "room");
  if (mode == OverlayMode::match_wait || mode == OverlayMode::draft) return;
  mode = OverlayMode::room;
  _queue_rebuild();
}

void OnlineUi::on_room_gone(const Json& message) {
  // Two message types share this handler, so the type is read again to choose the text and the
  // error colour.
  const bool kicked = json_string_or(message, "t", "") == "room_kicked";
  room = Json::object();
  mode = OverlayMode::lobby;
  _set_msg(kicked ? "你已被房主移出房间" : "已离开房间", kicked);
  friends_dirty = true;
  _queue_rebuild();
}

void OnlineUi::on_queue_joined(const Json& message) {
  // Provisional figures until the first queue_update replaces the record; "_t0" is the local tick
  // count from which process measures the wait.
  queue_info = {{"map", json_string_or(message, "map", map_sel)},
                {"waiting", 1},
                {"need", 3},
                {"fill_seconds", json_number_or(message, "fill_seconds", 30.0)},
                {"_t0", ticks_msec()}};
  mode = OverlayMode::queue;
  _queue_rebuild();
}

void OnlineUi::on_queue_update(const Json& message) {
  if (mode != OverlayMode::queue) return;
  queue_info = message;
  const double elapsed_ms = json_number_or(message, "elapsed_ms", 0.0);
  // Set after the assignment above, which discards the old "_t0". With 50000 ticks and 12000 ms
  // elapsed it becomes 38000, so at tick 51000 process shows 13 seconds.
  queue_info["_t0"] = static_cast<double>(ticks_msec()) - elapsed_ms;
  write_queue_label(elapsed_ms / 1000.0);
}

void OnlineUi::on_queue_left(const Json&) {
  mode = OverlayMode::lobby;
  queue_info = Json::object();
  _set_msg("已取消匹配");
  _queue_rebuild();
}

void OnlineUi::on_match_start_message(const Json& message) {
  const Json* match = json_field(message, "match");
  if (!match || !match->is_object()) return;
  draft = Json::object();
  on_match_start(*match);
}

void OnlineUi::on_error(const Json& message) {
  const Json* text = json_field(message, "message");
  _set_msg(text && text->is_string() ? text->get<std::string>() : "操作失败", true);
  const std::string request = json_string_or(message, "req", "");
  if (request == "room:join" || request == "room:create") {
    // Only a room screen without a room record falls back to the lobby; a room already held
    // survives a failed join or create.
    if (mode == OverlayMode::room && empty(room)) {
      mode = OverlayMode::lobby;
      _queue_rebuild();
    }
  } else if (request == "queue:join") {
    mode = OverlayMode::lobby;
    _queue_rebuild();
  } else if (request == "room:start" || request == "draft:pick") {
    _queue_rebuild();
  }
}

void OnlineUi::on_match_over(const Json& message) {
  if (const Json& record = record_of(message, "room"); !empty(record)) room = record;
}

void OnlineUi::on_match_start(const Json& m) {
  draft = Json::object();
  draft_countdown_label_.reset();
  // Set before the callback, so code reached from it already finds match_wait.
  mode = OverlayMode::match_wait;
  if (start_online_match) start_online_match(m);
  hide();
}

void OnlineUi::take_pending_invites() {
  // Runs each frame in the lobby. The held invitations must be used up before the client's list is
  // taken over; net must be set, which process ensures through signed_in.
  if (!invites_inbox.empty() || net->pending_invites.empty()) return;
  for (Json& invite : net->pending_invites) invites_inbox.push_back(std::move(invite));
  net->pending_invites.clear();
  _queue_rebuild();
}

std::string OnlineUi::withdraw_invite(const Json& invite) {
  // Copied out before erasing, since the argument may refer to an entry of the list. Both lists
  // are purged, or take_pending_invites could bring the same invitation back.
  const std::string code = text_of(invite, "code");
  const auto same = [&code](const Json& held) { return text_of(held, "code") == code; };
  std::erase_if(invites_inbox, same);
  if (net) std::erase_if(net->pending_invites, same);
  return code;
}

}  // namespace quarn
