#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/json_util.h"
#include "support/loopback_server.h"

namespace quarn::testing_net {

// One thing the server received, for wire checks. It carries tokens: compare it, never print it.
struct LoggedRequest {
  enum class Kind { Http, SocketOpen, SocketMessage };
  Kind kind = Kind::Http;
  std::string method;
  std::string target;         // path and query as sent (the socket's carries its token)
  std::string authorization;  // the header as sent
  std::string body;           // the request body, or the socket message's text
  std::string username;       // the sender of a socket message
};

// How the server forms and runs matches; tests shorten the waits.
struct MatchRules {
  double fill_seconds = 30.0;  // a queue with fewer than three players starts with computer seats then
  double pick_seconds = 15.0;  // each player's turn in the seat draft
  std::uint64_t seed = 1;      // draws the draft order and the match seeds
  int tick_ms = 50;
  int input_delay = 4;
  double start_delay_ms = 0.0;  // from the match start to its first tick
  std::array<const char*, 2> team_sides{"us", "ru"};
  int rating_win = 15;
  int rating_loss = 12;
};

// The game server's protocol over in-memory accounts on 127.0.0.1: every HTTP endpoint the game
// calls, and on the socket the login by token, "ready", presence, world and direct chat, invitations,
// the lobby's state queries, private rooms, the quick-match queue, the seat draft, the lockstep frame
// relay and match results, which move ratings only when every human seat reported the same winner. Logging in under a new name makes the account; e-mail codes come
// back as `dev_code`, as on a development server. Passwords are salted and hashed; tokens are random.
// The hooks bend its answers for tests.
class ProtocolServer : private LoopbackHandler {
 public:
  // TLS with the certificate, or plain http and ws without one. Port 0 takes a free port.
  explicit ProtocolServer(const TestCertificate* certificate, unsigned short port = 0);
  ~ProtocolServer() override;
  ProtocolServer(const ProtocolServer&) = delete;
  ProtocolServer& operator=(const ProtocolServer&) = delete;

  std::string base_url() const;

  // Canned answers, queued: each answers the next HTTP request in turn, which is otherwise ignored,
  // after `delay_s` (or at release_delayed).
  void next_reply(int status, std::string body, double delay_s = 0.0);
  // The next HTTP answer, canned or not, is held this long, or until release_delayed.
  void delay_next(double seconds);
  void release_delayed();
  // Every access token given so far runs out; refresh tokens stay good.
  void expire_access_tokens();
  // Closes every open socket with the code.
  void close_sockets(int code, const std::string& reason = "");
  // Sends a message, or any text, to every socket of the account.
  void push(const std::string& username, const Json& message);
  void push_text(const std::string& username, const std::string& text);
  std::vector<LoggedRequest> request_log() const;
  void clear_log();
  std::optional<std::int64_t> user_id_of(const std::string& username) const;
  std::optional<Json> decks_of(const std::string& username) const;
  int open_sockets(const std::string& username) const;
  void set_announcements(Json announcements);
  // The newest build: `version_code`, `version_name`, `force`, `notes`, `size_bytes`, `apk_url`.
  void set_app_update(Json update);
  void set_match_rules(const MatchRules& rules);
  // Ratings as the leaderboard ranks them; nothing for an unknown account.
  std::optional<int> rating_of(const std::string& username) const;

 private:
  struct Account {
    std::int64_t id = 0;
    std::string uid;
    std::string username;
    std::string display_name;
    std::string salt;
    std::string password_hash;  // empty for an account made by an e-mail code
    std::string email;
    std::string phone;
    bool email_verified = false;
    bool phone_verified = false;
    int rating = 1000;
    int wins = 0;
    int losses = 0;
    Json decks;
  };
  struct AccessGrant {
    std::int64_t user = 0;
    std::chrono::steady_clock::time_point expires;
  };
  struct Friendship {
    std::int64_t id = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool accepted = false;
  };
  struct ChatLine {
    std::int64_t id = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;  // 0: the world channel
    std::string body;
    std::string created_at;
  };
  struct Connection {
    std::shared_ptr<SocketPeer> peer;
    std::int64_t user = 0;  // 0 until its token was accepted
  };
  using Clock = std::chrono::steady_clock;
  static constexpr int kSeats = 3;
  // Seats hold user ids; 0 is a free seat (a computer player in a match).
  using Seats = std::array<std::int64_t, kSeats>;
  struct Room {
    std::string code;
    std::int64_t owner = 0;
    std::string map;
    Seats seats{};
    std::array<bool, kSeats> ready{};
  };
  struct Waiting {
    std::int64_t user = 0;
    std::string map;
    Clock::time_point since;
  };
  struct Draft {
    std::string map;
    std::vector<std::int64_t> order;
    std::size_t turn = 0;
    Seats seats{};
    std::int64_t deadline_ms = 0;  // Unix time
  };
  struct Match {
    std::string id;
    Seats seats{};
    long long next_tick = 0;                                 // the next tick to relay
    std::map<long long, std::map<int, Json>> frames;         // tick to seat to its commands
    std::map<int, int> reports;                              // seat to the winner it reported
  };
  // One HTTP call as a route sees it.
  struct Call {
    const HttpExchange& request;
    std::string path;
    std::map<std::string, std::string> query;
    Json body;
    Account* user = nullptr;  // the bearer's account on routes that need one
  };
  using Route = HttpReply (ProtocolServer::*)(Call&);
  struct RouteEntry {
    const char* method;
    const char* path;
    bool prefix;      // the path continues with one parameter
    bool needs_user;  // a valid bearer token is required (else 401)
    Route route;
  };
  static const RouteEntry kRoutes[];

  // LoopbackHandler, on the server's thread.
  HttpReply http(const HttpExchange& request) override;
  void socket_opened(const std::shared_ptr<SocketPeer>& peer, const HttpExchange& upgrade) override;
  void socket_message(const std::shared_ptr<SocketPeer>& peer, const std::string& text) override;
  void socket_closed(const std::shared_ptr<SocketPeer>& peer) override;

  HttpReply dispatch(const HttpExchange& request);
  static HttpReply ok(Json data = Json::object());
  static HttpReply fail(int status, const std::string& error);

  // Accounts and tokens (protocol_server.cpp).
  Account& create_account(const std::string& username);
  Account* find_account(const std::string& account);  // user name, bound e-mail or phone
  Account* find_by_uid(const std::string& uid);
  Account* find_by_id(std::int64_t id);
  Account* bearer(const HttpExchange& request);
  Account* holder_of(const std::string& access_token);
  Json login_reply(Account& account, bool created);
  Json user_json(const Account& account) const;
  Json summary_json(const Account& account) const;
  Json chat_json(const ChatLine& line);
  std::string relation(std::int64_t me, std::int64_t other, std::int64_t* friendship_id) const;
  std::vector<std::int64_t> friends_of(std::int64_t user) const;
  bool is_online(std::int64_t user) const;
  void send_to(std::int64_t user, const Json& message);
  void send_text_to(std::int64_t user, const std::string& text);
  void keep_chat(ChatLine line);

  // Routes (protocol_server_routes.cpp).
  HttpReply enter(Call& call);
  HttpReply email_code_send(Call& call);
  HttpReply email_code_verify(Call& call);
  HttpReply refresh(Call& call);
  HttpReply logout(Call& call);
  HttpReply send_code(Call& call);
  HttpReply verify_code(Call& call);
  HttpReply me(Call& call);
  HttpReply friends(Call& call);
  HttpReply friend_request(Call& call);
  HttpReply friend_respond(Call& call);
  HttpReply friend_remove(Call& call);
  HttpReply search_users(Call& call);
  HttpReply put_decks(Call& call);
  HttpReply leaderboard(Call& call);
  HttpReply announcements(Call& call);
  HttpReply app_update(Call& call);
  HttpReply chat_world(Call& call);
  HttpReply chat_dm(Call& call);
  HttpReply recent_players(Call& call);

  // Socket messages (protocol_server_socket.cpp).
  void chat_send(Connection& from, const Json& message);
  void invite_send(Connection& from, const Json& message);
  void announce_presence(std::int64_t user, bool online);

  // Rooms, queue, draft and matches (protocol_server_match.cpp).
  bool match_message(Connection& from, const std::string& type, const Json& message);
  Json room_json(const Room& room);
  Json draft_json(const Draft& draft);
  Json state_of(std::int64_t user);
  void send_room(const Room& room);
  void room_create(Connection& from, const Json& message);
  void room_join(Connection& from, const Json& message);
  void room_leave(std::int64_t user, const char* notice);
  void room_ready(Connection& from, const Json& message);
  void room_map(Connection& from, const Json& message);
  void room_seat(Connection& from, const Json& message);
  void room_kick(Connection& from, const Json& message);
  void room_start(Connection& from);
  void queue_join(Connection& from, const Json& message);
  void queue_leave(std::int64_t user, bool answer);
  void send_queue_updates(const std::string& map);
  void form_draft(const std::string& map, std::size_t players);
  void draft_pick(Connection& from, const Json& message);
  void seat_picker(Draft& draft, int seat);
  void send_draft(const Draft& draft);
  void start_match(const std::string& map, const Seats& seats);
  void relay_frame(Connection& from, const Json& message);
  void match_leave(std::int64_t user);
  void match_end(Connection& from, const Json& message);
  void settle(Match& match);
  // The queue fill and the draft deadlines, on the clock thread.
  void run_clock();
  void on_clock();

  mutable std::mutex mutex_;
  std::map<std::int64_t, Account> accounts_;
  std::map<std::string, AccessGrant> access_tokens_;
  std::map<std::string, std::int64_t> refresh_tokens_;
  std::map<std::string, std::string> login_codes_;  // e-mail address to code
  std::map<std::string, std::string> bind_codes_;   // "<user id> <channel> <target>" to code
  std::vector<Friendship> friendships_;
  std::vector<ChatLine> chat_;
  std::map<std::int64_t, std::vector<Json>> waiting_invites_;  // for players who were offline
  std::map<const SocketPeer*, Connection> connections_;
  std::vector<LoggedRequest> log_;
  std::deque<HttpReply> canned_;
  double next_delay_s_ = 0.0;
  Json announcements_;
  Json app_update_;
  std::int64_t next_account_ = 1;
  std::int64_t next_friendship_ = 1;
  std::int64_t next_chat_ = 1;
  bool secure_ = true;
  MatchRules rules_;
  std::mt19937_64 draw_{1};
  std::map<std::string, Room> rooms_;
  std::map<std::int64_t, std::string> room_of_;
  std::vector<Waiting> queue_;
  std::vector<Draft> drafts_;
  std::map<std::string, Match> matches_;
  std::map<std::int64_t, std::string> match_of_;
  std::int64_t next_match_ = 1;
  std::atomic<bool> stopping_{false};
  std::thread clock_;
  // Last: it stops serving before the state it serves goes.
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace quarn::testing_net
