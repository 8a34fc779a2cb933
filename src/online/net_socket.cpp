/*
 * Runs the WebSocket side of the client: connecting, polling, queueing what cannot be sent yet,
 * and applying server messages to the session. While disconnected, count_down_reconnect() leads to
 * open_socket(); once a socket exists, poll_socket() follows its state, flushes the queue and then
 * reads messages. Signal handlers may close or replace the socket in the middle of this, so the
 * loops compare socket_serial_ before they go on. Outgoing messages keep their order because
 * ws_send() bypasses the queue only when it is empty.
 */
#include <algorithm>
#include <cmath>

#include "online/net.h"
#include "platform/net/url.h"
#include "platform/net/websocket_client.h"
#include "platform/os.h"
#include "sim/command_frame.h"

namespace quarn {

namespace {

// Only text is lowered, so prefix must already be in lower case.
bool starts_with_lower(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::string Net::ws_url() const {
  std::string url = base_url;
  if (starts_with_lower(url, "https://")) {
    url.replace(0, 5, "wss");
  } else if (starts_with_lower(url, "http://")) {
    url.replace(0, 4, "ws");
  }
  return url + "/ws";
}

std::string Net::socket_address() const { return ws_url() + "?token=" + percent_encode(access_token_); }

void Net::open_socket() {
  // An existing connection, or one under way, is never replaced here; callers that want a new one
  // call drop_socket() first.
  if (!logged_in || access_token_.empty() || ws_state_ != WsState::Disconnected) return;
  auto socket = std::make_unique<WebSocketClient>(kOutboundBuffer, kInboundBuffer);
  if (!settings_.trusted_pem.empty()) socket->set_trusted_pem(settings_.trusted_pem);
  // The reason of a refused start is not kept: the address it concerns carries the token.
  if (!socket->connect(socket_address()).ok) {
    // The state is still Disconnected, so the count-down tries again after this delay.
    reconnect_timer_ = kReconnectDelay;
    return;
  }
  socket_ = std::move(socket);
  // Tells a new socket from the one a running poll started with, even though socket_ is set in
  // both cases.
  ++socket_serial_;
  ws_state_ = WsState::Connecting;
}

void Net::drop_socket() {
  if (socket_) {
    socket_->close(1000, "bye");
    socket_.reset();
  }
  ws_state_ = WsState::Disconnected;
}

void Net::count_down_reconnect(double delta) {
  if (ws_state_ != WsState::Disconnected || !auto_reconnect_ || !logged_in) return;
  reconnect_timer_ -= delta;
  if (reconnect_timer_ > 0.0) return;
  // Set before the attempt, because open_socket() may overwrite it with its own delay when the
  // start is refused.
  reconnect_timer_ = 3.0;
  open_socket();
}

// Needs a socket: socket_ is used at once, without a null test.
void Net::poll_socket() {
  const std::uint64_t serial = socket_serial_;
  const auto replaced = [&] { return !socket_ || socket_serial_ != serial; };
  socket_->poll();
  const auto state = socket_->state();
  if (state == WebSocketClient::State::Connecting) {
    ws_state_ = WsState::Connecting;
    return;
  }
  // Messages that came before a close were sent on an open connection: they count as connected too.
  if (ws_state_ != WsState::Connected && (state == WebSocketClient::State::Open || socket_->has_message())) {
    ws_state_ = WsState::Connected;
    ws_connected.emit();
    // A ws_connected handler may have dropped or replaced the socket; the new one is left to the
    // next poll.
    if (replaced()) return;
  }
  flush_queue();
  receive_messages();
  // Checked after reading, so messages that arrived ahead of the close are delivered before
  // ws_disconnected.
  if (replaced() || socket_->state() != WebSocketClient::State::Closed) return;
  const int code = socket_->close_code();
  // Socket and state are cleared before the signal, so a handler already sees Disconnected and may
  // open a new connection.
  socket_.reset();
  ws_state_ = WsState::Disconnected;
  ws_disconnected.emit(code);
  // The state is tested again because the handler may have reconnected; the timer then needs no
  // start.
  if (ws_state_ == WsState::Disconnected && auto_reconnect_ && logged_in) reconnect_timer_ = kReconnectDelay;
}

void Net::flush_queue() {
  while (!queue_.empty() && socket_ && ws_state_ == WsState::Connected) {
    if (!socket_->send_text(queue_.front().text)) return;  // full or closed: it waits on
    // queued_lobby_ counts only the entries that are not frames, and must fall with each of them
    // or the cap would fill up for good.
    if (!queue_.front().frame) --queued_lobby_;
    queue_.pop_front();
  }
}

void Net::receive_messages() {
  const std::uint64_t serial = socket_serial_;
  // A handler may swap the socket, so both it and its serial are checked before each message.
  while (socket_ && socket_serial_ == serial && socket_->has_message()) {
    const auto message = parse_json(socket_->take_message());
    if (!message || !message->is_object()) continue;
    // Applied before the signal, so listeners see the user, friends and invitations already
    // updated.
    handle_message(*message);
    ws_message.emit(*message);
  }
}

void Net::handle_message(const Json& message) {
  const std::string type = json_string_or(message, "t", "");
  if (type == "ready") {
    if (const Json* ready_user = json_field(message, "user"); ready_user && ready_user->is_object()) {
      user = UserProfile(*ready_user);
      save_session();
    }
    logged_in = true;
    // "ready" carries the full state: both lists are emptied and refilled, and a missing list
    // leaves them empty.
    online_friends.clear();
    if (const Json* ids = json_field(message, "online_friends"); ids && ids->is_array()) {
      for (const Json& id : *ids) {
        if (const auto whole = json_integer(id)) online_friends.push_back(*whole);
      }
    }
    pending_invites.clear();
    if (const Json* invites = json_field(message, "pending_invites"); invites && invites->is_array()) {
      for (const Json& invite : *invites) {
        if (invite.is_object()) pending_invites.push_back(invite);
      }
    }
    session_changed.emit();
  } else if (type == "presence") {
    const Json* id_field = json_field(message, "user_id");
    const auto id = id_field ? json_integer(*id_field) : std::nullopt;
    if (!id) return;
    // Looked up first, so a repeated "online" adds no second entry and a repeated "offline" does
    // nothing.
    const auto listed = std::find(online_friends.begin(), online_friends.end(), *id);
    if (json_bool_or(message, "online", false)) {
      if (listed == online_friends.end()) online_friends.push_back(*id);
    } else if (listed != online_friends.end()) {
      online_friends.erase(listed);
    }
  } else if (type == "invite") {
    pending_invites.push_back(message);
  } else if (type == "match_start") {
    const auto server_time = json_number(message, "server_time");
    // The offset is server minus local time: server 10500 and local 10000 give 500, to be added to
    // the local clock.
    if (server_time && *server_time > 0.0) clock_offset_ms = *server_time - static_cast<double>(unix_time_msec());
  } else if (type == "auth_error") {
    logged_in = false;
    session_changed.emit();
  }
}

bool Net::ws_send(const Json& obj) {
  const bool frame = json_string_or(obj, "t", "") == "frame";
  std::string text = obj.dump(-1, ' ', false, Json::error_handler_t::replace);
  // With anything queued, a direct send would overtake it, so the message joins the end instead.
  if (ws_state_ == WsState::Connected && socket_ && queue_.empty() && socket_->send_text(text)) return true;
  // A lost frame would stall every client of the match: frames wait whatever the queue holds.
  if (frame || queued_lobby_ < kQueueCap) {
    queue_.push_back({std::move(text), frame});
    if (!frame) ++queued_lobby_;
  }
  return false;
}

void Net::ws_close(bool manual) {
  if (manual) auto_reconnect_ = false;
  drop_socket();
  // Queued messages are discarded for every close through here, frames included; drop_socket()
  // alone keeps them.
  queue_.clear();
  queued_lobby_ = 0;
}

void Net::ws_reconnect() {
  auto_reconnect_ = true;
  // When no one is signed in yet, the zero timer lets the first count-down after sign-in connect
  // at once.
  reconnect_timer_ = 0.0;
  if (logged_in && ws_state_ == WsState::Disconnected) open_socket();
}

void Net::send_frame(std::string_view match_id, long long tick, const Json& cmds) {
  ws_send(CommandFrame{std::string(match_id), tick, cmds}.to_json());
}

void Net::send_match_end(std::string_view match_id, int winner_team, double duration_s) {
  // Whole seconds, the fraction dropped; a fight never lasts near the limits of the cast.
  const double seconds = std::isfinite(duration_s) ? std::clamp(duration_s, 0.0, 1e9) : 0.0;
  ws_send({{"t", "match:end"},
           {"match", match_id},
           {"winner_team", winner_team},
           {"duration_s", static_cast<long long>(seconds)}});
}

}  // namespace quarn
