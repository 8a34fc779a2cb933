/*
 * Answers the game's HTTP calls from in-memory accounts, tokens, friendships and chat, and gives
 * tests hooks to steer the answers. A request arrives in http() on the loopback server's thread,
 * is logged, and then takes either a queued canned reply or the route that dispatch() finds in the
 * table. Test threads, the server thread and the clock thread share the state, guarded by one
 * non-recursive mutex. The public hooks that touch this state lock it themselves, while the
 * private helpers expect the caller to hold it already, so a route must not call a locking hook.
 */
#include "support/protocol_server.h"

#include <algorithm>

#include "support/protocol_server_util.h"

namespace quarn::testing_net {

namespace {
// Access tokens are short-lived; refresh tokens last as long as the server.
constexpr auto kAccessLifetime = std::chrono::minutes(15);
}  // namespace

// Columns are method, path, whether a parameter follows the path, whether a bearer token is
// needed, and the route. The first match in table order wins, so a new prefix entry must not come
// before an exact path it would swallow under the same method.
const ProtocolServer::RouteEntry ProtocolServer::kRoutes[] = {
    {"POST", "/api/auth/enter", false, false, &ProtocolServer::enter},
    {"POST", "/api/auth/email_code/send", false, false, &ProtocolServer::email_code_send},
    {"POST", "/api/auth/email_code/verify", false, false, &ProtocolServer::email_code_verify},
    {"POST", "/api/auth/refresh", false, false, &ProtocolServer::refresh},
    {"POST", "/api/auth/logout", false, false, &ProtocolServer::logout},
    {"POST", "/api/auth/send_code", false, true, &ProtocolServer::send_code},
    {"POST", "/api/auth/verify_code", false, true, &ProtocolServer::verify_code},
    {"GET", "/api/me", false, true, &ProtocolServer::me},
    {"GET", "/api/friends", false, true, &ProtocolServer::friends},
    {"POST", "/api/friends/request", false, true, &ProtocolServer::friend_request},
    {"POST", "/api/friends/respond", false, true, &ProtocolServer::friend_respond},
    {"DELETE", "/api/friends/", true, true, &ProtocolServer::friend_remove},
    {"GET", "/api/users/search", false, true, &ProtocolServer::search_users},
    {"PUT", "/api/decks", false, true, &ProtocolServer::put_decks},
    {"GET", "/api/leaderboard", false, true, &ProtocolServer::leaderboard},
    {"GET", "/api/announcements", false, false, &ProtocolServer::announcements},
    {"GET", "/api/app/update", false, false, &ProtocolServer::app_update},
    {"GET", "/api/chat/world", false, true, &ProtocolServer::chat_world},
    {"GET", "/api/chat/dm/", true, true, &ProtocolServer::chat_dm},
    {"GET", "/api/players/recent", false, true, &ProtocolServer::recent_players},
};

// The loopback server can call in as soon as it is constructed, so it is the last member, after
// the state it serves. The cast is made here because the handler base is private and make_unique
// could not convert to it.
ProtocolServer::ProtocolServer(const TestCertificate* certificate, unsigned short port)
    : announcements_(Json::array({
          {{"id", 1},
           {"title", "欢迎来到测试服务器"},
           {"body", "这是本机测试服务器的公告。"},
           {"pinned", true},
           {"created_at", "2024-01-01T08:00:00Z"}},
          {{"id", 2},
           {"title", "联机说明"},
           {"body", "账号、好友与聊天只保存在内存中，服务器关闭后即清空。"},
           {"created_at", "2024-01-02T08:00:00Z"}},
      })),
      app_update_({{"version_code", 65},
                   {"version_name", "1.0.65"},
                   {"force", false},
                   {"notes", ""},
                   {"size_bytes", 0},
                   {"apk_url", "/download/varkon.apk"}}),
      secure_(certificate != nullptr),
      server_(std::make_unique<LoopbackServer>(static_cast<LoopbackHandler&>(*this), certificate, port)) {
  // Started in the body, when every member exists. If the port cannot be bound, the constructor
  // has already thrown and there is no thread to join.
  clock_ = std::thread([this] { run_clock(); });
}

ProtocolServer::~ProtocolServer() {
  // The order matters: the clock thread ends first, as it works on the shared state, then the
  // server thread. After that nothing else runs, so the connections need no lock.
  stopping_ = true;
  if (clock_.joinable()) clock_.join();
  server_->stop();
  // The peers run on the server's io_context. They are released while it still exists, because
  // server_ is destroyed before connections_.
  connections_.clear();
}

std::string ProtocolServer::base_url() const { return server_->url(secure_ ? "https" : "http", ""); }

void ProtocolServer::next_reply(int status, std::string body, double delay_s) {
  std::lock_guard lock(mutex_);
  canned_.push_back({status, std::move(body), "application/json", delay_s});
}

// Holds a single value, not a queue: a second call before the next request replaces the first.
void ProtocolServer::delay_next(double seconds) {
  std::lock_guard lock(mutex_);
  next_delay_s_ = seconds;
}

// Takes no lock, as it only posts work to the server thread.
void ProtocolServer::release_delayed() { server_->release_delayed(); }

void ProtocolServer::expire_access_tokens() {
  std::lock_guard lock(mutex_);
  const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  // The grants stay in the map with a past expiry, so holder_of() refuses them just as it does
  // after the normal lifetime.
  for (auto& [token, grant] : access_tokens_) grant.expires = past;
}

void ProtocolServer::close_sockets(int code, const std::string& reason) {
  std::lock_guard lock(mutex_);
  // Closing only posts to the server thread, so socket_closed cannot run inside this loop while
  // the mutex is held. Connections that have not logged in yet are closed too.
  for (auto& [key, connection] : connections_) connection.peer->close(code, reason);
}

void ProtocolServer::push(const std::string& username, const Json& message) { push_text(username, message.dump()); }

// The name may also be a bound e-mail or phone, as find_account() accepts those. An unknown name,
// or an account with no socket, sends nothing.
void ProtocolServer::push_text(const std::string& username, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (Account* account = find_account(username)) send_text_to(account->id, text);
}

std::vector<LoggedRequest> ProtocolServer::request_log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void ProtocolServer::clear_log() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// Matches the user name alone, unlike the push hooks.
std::optional<std::int64_t> ProtocolServer::user_id_of(const std::string& username) const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, account] : accounts_) {
    if (account.username == username) return id;
  }
  return std::nullopt;
}

// Gives nothing both for an unknown account and for one whose decks are still null.
std::optional<Json> ProtocolServer::decks_of(const std::string& username) const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, account] : accounts_) {
    if (account.username == username && !account.decks.is_null()) return account.decks;
  }
  return std::nullopt;
}

// Counts the sockets that have logged in as this account; an unknown name gives 0.
int ProtocolServer::open_sockets(const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto id = std::find_if(accounts_.begin(), accounts_.end(),
                               [&](const auto& entry) { return entry.second.username == username; });
  if (id == accounts_.end()) return 0;
  return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                        [&](const auto& entry) { return entry.second.user == id->first; }));
}

void ProtocolServer::set_announcements(Json announcements) {
  std::lock_guard lock(mutex_);
  announcements_ = std::move(announcements);
}

void ProtocolServer::set_app_update(Json update) {
  std::lock_guard lock(mutex_);
  app_update_ = std::move(update);
}

HttpReply ProtocolServer::http(const HttpExchange& request) {
  std::lock_guard lock(mutex_);
  // Logged before an answer is chosen, so requests met by canned replies or errors appear as well.
  log_.push_back({LoggedRequest::Kind::Http, request.method, request.target, request.header("authorization"),
                  request.body, ""});
  HttpReply reply;
  if (canned_.empty()) {
    reply = dispatch(request);
  } else {
    // A canned reply skips dispatch() entirely: no token is checked and no account changes.
    reply = std::move(canned_.front());
    canned_.pop_front();
  }
  // The longer delay wins: a canned 2.0 s with delay_next(0.5) waits 2.0 s. The exchange resets
  // the hook to 0 in either case, so it affects one answer.
  reply.delay_s = std::max(reply.delay_s, std::exchange(next_delay_s_, 0.0));
  return reply;
}

// Checks run in a fixed order: route (404), body (400), then token (401). A bad body is therefore
// reported even to a caller without a valid token, and a known path with the wrong method counts
// as not found.
HttpReply ProtocolServer::dispatch(const HttpExchange& request) {
  std::map<std::string, std::string> query;
  std::string path = split_target(request.target, query);
  for (const RouteEntry& entry : kRoutes) {
    const std::string_view route_path = entry.path;
    // A prefix route needs at least one character after it, so DELETE on "/api/friends/" alone
    // does not match.
    const bool matches = entry.prefix ? path.starts_with(route_path) && path.size() > route_path.size()
                                      : path == route_path;
    if (!matches || request.method != entry.method) continue;
    // For a prefix route the path is just the parameter: "/api/friends/42" gives "42". Other
    // routes get the whole path. The query can be moved out inside the loop because each way on
    // from here returns.
    Call call{request, path.substr(entry.prefix ? route_path.size() : 0), std::move(query), Json::object(), nullptr};
    // Without a body the route sees an empty object, so it can look up keys without a null check.
    if (!request.body.empty()) {
      const auto body = parse_json(request.body);
      if (!body || !body->is_object()) return fail(400, "请求格式错误");
      call.body = *body;
    }
    if (entry.needs_user) {
      call.user = bearer(request);
      if (!call.user) return fail(401, "登录已过期");
    }
    return (this->*entry.route)(call);
  }
  return fail(404, "接口不存在");
}

// Expects an object, since the flag is added as a key beside the data and replaces any "ok"
// already there.
HttpReply ProtocolServer::ok(Json data) {
  data["ok"] = true;
  return {200, data.dump()};
}

HttpReply ProtocolServer::fail(int status, const std::string& error) {
  return {status, Json{{"ok", false}, {"error", error}}.dump()};
}

// Does not look for an existing user name; the caller has to. Ids start at 1, which leaves 0 free
// to mean no user, and id 1 gets uid "100001". The returned reference survives later insertions
// because map nodes do not move.
ProtocolServer::Account& ProtocolServer::create_account(const std::string& username) {
  const std::int64_t id = next_account_++;
  Account& account = accounts_[id];
  account.id = id;
  account.uid = std::to_string(100000 + id);
  account.username = username;
  account.display_name = username;
  return account;
}

ProtocolServer::Account* ProtocolServer::find_account(const std::string& name) {
  for (auto& [id, account] : accounts_) {
    // The empty checks keep an empty name from matching accounts that have no e-mail or phone
    // bound.
    if (account.username == name || (!account.email.empty() && account.email == name) ||
        (!account.phone.empty() && account.phone == name)) {
      return &account;
    }
  }
  return nullptr;
}

ProtocolServer::Account* ProtocolServer::find_by_uid(const std::string& uid) {
  for (auto& [id, account] : accounts_) {
    if (account.uid == uid) return &account;
  }
  return nullptr;
}

ProtocolServer::Account* ProtocolServer::find_by_id(std::int64_t id) {
  const auto it = accounts_.find(id);
  return it == accounts_.end() ? nullptr : &it->second;
}

ProtocolServer::Account* ProtocolServer::holder_of(const std::string& access_token) {
  const auto grant = access_tokens_.find(access_token);
  // Unknown and expired tokens both give null. A token is already expired at the exact moment of
  // its expiry.
  if (grant == access_tokens_.end() || grant->second.expires <= std::chrono::steady_clock::now()) return nullptr;
  return find_by_id(grant->second.user);
}

ProtocolServer::Account* ProtocolServer::bearer(const HttpExchange& request) {
  const std::string header = request.header("authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  // The scheme must match exactly, including case and the single space; "Bearer abc" yields the
  // token "abc".
  if (!header.starts_with(kPrefix)) return nullptr;
  return holder_of(header.substr(kPrefix.size()));
}

// Adds a new token pair without withdrawing earlier ones, so several logins of one account stay
// valid side by side. The refresh token is stored without an expiry.
Json ProtocolServer::login_reply(Account& account, bool created) {
  const std::string access = random_token();
  const std::string refresh_token = random_token();
  access_tokens_[access] = {account.id, std::chrono::steady_clock::now() + kAccessLifetime};
  refresh_tokens_[refresh_token] = account.id;
  return {{"access_token", access}, {"refresh_token", refresh_token}, {"user", user_json(account)}, {"created", created}};
}

Json ProtocolServer::user_json(const Account& account) const {
  // Games are derived from wins and losses, never stored. The level rises every ten games: 0 to 9
  // games give level 1, and 25 give 1 + 25 / 10 = 3.
  const int games = account.wins + account.losses;
  return {{"id", account.id},
          {"uid", account.uid},
          {"username", account.username},
          {"display_name", account.display_name},
          {"rating", account.rating},
          {"games", games},
          {"wins", account.wins},
          {"losses", account.losses},
          {"level", 1 + games / 10},
          {"email", account.email},
          {"phone", account.phone},
          {"email_verified", account.email_verified},
          {"phone_verified", account.phone_verified}};
}

// A shorter view than user_json(): it leaves out e-mail, phone and win counts, and adds whether
// the account has a socket logged in.
Json ProtocolServer::summary_json(const Account& account) const {
  return {{"id", account.id},
          {"uid", account.uid},
          {"display_name", account.display_name},
          {"username", account.username},
          {"rating", account.rating},
          {"online", is_online(account.id)}};
}

// The answer is seen from `me`: while a request from A to B is pending, A gets "outgoing" and B
// gets "incoming". The id pointer may be null, and is left untouched when the result is "none".
std::string ProtocolServer::relation(std::int64_t me, std::int64_t other, std::int64_t* friendship_id) const {
  for (const Friendship& f : friendships_) {
    const bool mine = f.from == me && f.to == other;
    const bool theirs = f.from == other && f.to == me;
    if (!mine && !theirs) continue;
    if (friendship_id) *friendship_id = f.id;
    if (f.accepted) return "friend";
    return mine ? "outgoing" : "incoming";
  }
  return "none";
}

std::vector<std::int64_t> ProtocolServer::friends_of(std::int64_t user) const {
  std::vector<std::int64_t> ids;
  for (const Friendship& f : friendships_) {
    if (!f.accepted) continue;
    // A friendship is stored once, in the direction it was requested, so both ends are checked.
    if (f.from == user) ids.push_back(f.to);
    if (f.to == user) ids.push_back(f.from);
  }
  return ids;
}

// Sockets that have not logged in carry user 0, which no account has, so they make nobody online.
bool ProtocolServer::is_online(std::int64_t user) const {
  return std::any_of(connections_.begin(), connections_.end(),
                     [&](const auto& entry) { return entry.second.user == user; });
}

void ProtocolServer::send_to(std::int64_t user, const Json& message) { send_text_to(user, message.dump()); }

void ProtocolServer::send_text_to(std::int64_t user, const std::string& text) {
  for (auto& [key, connection] : connections_) {
    // Reaches each socket of the user. Sending only posts, so the mutex may stay held during the
    // walk.
    if (connection.user == user) connection.peer->send(text);
  }
}

void ProtocolServer::keep_chat(ChatLine line) {
  // A long-running server keeps the recent history only.
  constexpr std::size_t kKept = 500;
  chat_.push_back(std::move(line));
  // Lines are stored oldest first, so a 501st line drops the one at the front. World and direct
  // chat share this limit, and a busy world channel can push out direct messages.
  if (chat_.size() > kKept) chat_.erase(chat_.begin(), chat_.begin() + static_cast<std::ptrdiff_t>(chat_.size() - kKept));
}

}  // namespace quarn::testing_net
