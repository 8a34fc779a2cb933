#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/api_result.h"
#include "core/json_util.h"
#include "core/user_profile.h"
#include "online/net_settings.h"
#include "platform/net/http_client.h"
#include "platform/node.h"
#include "platform/pending.h"
#include "platform/signal.h"
#include "shell/shell_net.h"

namespace quarn {

class WebSocketClient;
struct Deck;

// The one object through which the game talks to the game server: the login session and its record
// on disk, JSON requests that renew an expired token once, and the WebSocket with its queue and
// reconnects. It lives under the tree root as "Net" and outlives scene reloads; its asynchronous calls
// need it in the tree. Each answers a Pending for a task bound to the caller to await, so a reply for
// a freed screen never runs; the client's own follow-up (applying a login, saving the profile) runs
// whether or not that caller is still there.
// Tokens, passwords and the socket address (it carries the token) are never logged or put in an
// error text.
class Net : public ShellNet {
 public:
  enum class WsState { Disconnected, Connecting, Connected };

  // Outgoing socket messages that wait while the connection is down; lockstep frames never count
  // against it and are never dropped.
  static constexpr std::size_t kQueueCap = 64;
  static constexpr std::size_t kOutboundBuffer = 262144;
  static constexpr std::size_t kInboundBuffer = 1048576;
  static constexpr double kReconnectDelay = 2.0;

  explicit Net(NetSettings settings = NetSettings::from_environment());
  ~Net() override;

  // Start-up: base address, session record, and the socket when logged in.
  void ready() override;
  // Hands finished requests back and drives the socket.
  void process(double delta) override;

  // The session (with base_url, user, logged_in and clock_offset_ms of ShellNet).
  std::filesystem::path session_path;
  std::vector<std::int64_t> online_friends;
  std::vector<Json> pending_invites;  // RoomInvite records not yet taken by the lobby

  const std::string& access_token() const { return access_token_; }
  const std::string& refresh_token() const { return refresh_token_; }

  // Drops one trailing "/".
  void set_base_url(std::string url);
  // base_url with https turned into wss and http into ws, followed by "/ws".
  std::string ws_url() const;

  // One JSON request. `path` carries any query as the caller built it; `body` null sends none.
  Pending<ApiResult> api(std::string method, std::string path, Json body = nullptr, bool auth = true,
                         bool retry = true);
  // Renews the tokens; false at once while a renewal is under way or without a refresh token.
  Pending<bool> refresh_session();
  void save_session();
  // Ends the session here: tokens, profile, friends and invites gone, socket closed, record deleted.
  void clear_session();
  // The server's logout (while a refresh token is held, result ignored), then clear_session.
  Pending<void> logout();

  // The game server's endpoints.
  Pending<ApiResult> enter(const std::string& account, const std::string& password);
  Pending<ApiResult> email_code_send(const std::string& email);
  Pending<ApiResult> email_code_verify(const std::string& email, const std::string& code);
  Pending<ApiResult> send_code(const std::string& channel, const std::string& target);
  Pending<ApiResult> verify_code(const std::string& channel, const std::string& target, const std::string& code);
  Pending<ApiResult> fetch_me() override;
  Pending<ApiResult> get_friends();
  Pending<ApiResult> friend_request(const std::string& target);
  Pending<ApiResult> friend_respond(std::int64_t id, bool accept);
  Pending<ApiResult> friend_remove(std::int64_t id);
  Pending<ApiResult> search_users(std::string_view q);
  Pending<ApiResult> put_decks(const Deck& us, const Deck& ru);
  Pending<ApiResult> get_leaderboard(int limit = 50);
  Pending<ApiResult> get_announcements() override;
  Pending<ApiResult> get_app_update(int code) override;
  Pending<ApiResult> chat_world(int limit = 60);
  Pending<ApiResult> chat_dm(std::string_view uid, int limit = 60);
  Pending<ApiResult> recent_players(int limit = 20);

  bool is_connected_ws() const { return ws_state_ == WsState::Connected; }
  WsState ws_state() const { return ws_state_; }
  bool is_friend_online(std::int64_t uid) const;

  // Sends at once while connected (true); otherwise queues (false).
  bool ws_send(const Json& obj) override;
  // Closes with 1000 "bye" and empties the queue; `manual` also turns automatic reconnection off.
  void ws_close(bool manual = true);
  // Turns automatic reconnection on and tries at once.
  void ws_reconnect();
  bool offers_send_frame() const override { return true; }
  void send_frame(std::string_view match_id, long long tick, const Json& cmds) override;
  // "match:end" with the fight's length in whole seconds.
  void send_match_end(std::string_view match_id, int winner_team, double duration_s) override;

  // Whenever the login state or `user` may have changed.
  Signal<> session_changed;
  Signal<> ws_connected;
  // The connection was found closed by the server or the network: its close code, 0 when none.
  Signal<int> ws_disconnected;

 private:
  struct Outgoing {
    std::string text;
    bool frame = false;
  };

  // net_api.cpp
  HttpRequest make_request(const std::string& method, const std::string& path, const Json& body, bool auth) const;
  Pending<HttpResponse> send_http(HttpRequest request);
  Task run_api(std::shared_ptr<Pending<ApiResult>::Slot> out, std::string method, std::string path, Json body,
               bool auth, bool retry);
  Task run_refresh(std::shared_ptr<Pending<bool>::Slot> out);
  Task run_logout(std::shared_ptr<Pending<void>::Slot> out);
  // A request whose reply the client folds into its own state before handing it on.
  Pending<ApiResult> then(Pending<ApiResult> call, std::function<void(const ApiResult&)> fold);

  // net_session.cpp
  void load_session();
  void apply_auth_reply(const Json& data);
  void apply_auth_result(const ApiResult& result);
  // A successful reply's `user` object replaces the profile and is saved; false when it has none.
  bool take_user_from(const ApiResult& result);

  // net_socket.cpp
  std::string socket_address() const;
  void open_socket();
  void drop_socket();
  void poll_socket();
  void receive_messages();
  void flush_queue();
  void count_down_reconnect(double delta);
  void handle_message(const Json& message);

  NetSettings settings_;
  HttpClient http_;
  std::string access_token_;
  std::string refresh_token_;
  bool refreshing_ = false;

  std::unique_ptr<WebSocketClient> socket_;
  std::uint64_t socket_serial_ = 0;  // tells a replaced connection from the one being polled
  WsState ws_state_ = WsState::Disconnected;
  bool auto_reconnect_ = true;
  double reconnect_timer_ = 0.0;
  std::deque<Outgoing> queue_;
  std::size_t queued_lobby_ = 0;  // queued messages that are not frames
};

}  // namespace quarn
