/*
 * Answers the HTTP calls for login, account binding, friends, decks, rankings, updates and chat
 * history, working on state held in the server object. Each handler reads a Call and returns ok
 * with JSON or fail with a status and a message for the player. Handlers that use call.user do so
 * without a null check, so it must be set before they run. Code logins and bindings take two
 * calls: the first stores a code and the second consumes it. Friend changes are also pushed to the
 * players' live connections. No handler locks, so the caller must guard the state shared with the
 * match code.
 */
#include <algorithm>

#include "core/utf8.h"
#include "sim/deck.h"
#include "support/protocol_server.h"
#include "support/protocol_server_util.h"

namespace quarn::testing_net {

namespace {

// Counted in bytes, while the name limit below is counted in characters.
constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxName = 32;
constexpr int kMaxCopies = 99;

// A missing field reads as empty text, so callers need only one check for both cases.
std::string text_of(const Json& body, std::string_view key) { return utf8_trim(json_string_or(body, key, "")); }

// Without a usable limit the fallback applies. Numbers are clamped, so 0 gives 1 and 500 gives
// 200, while "abc" or a number too large for int gives the fallback.
int limit_of(const std::map<std::string, std::string>& query, int fallback) {
  const auto it = query.find("limit");
  if (it == query.end()) return fallback;
  try {
    return std::clamp(std::stoi(it->second), 1, 200);
  } catch (const std::exception&) {
    return fallback;
  }
}

bool looks_like_email(const std::string& text) {
  const auto at = text.find('@');
  return at != std::string::npos && at > 0 && text.find('.', at) != std::string::npos;
}

bool looks_like_phone(const std::string& text) {
  // The lambda takes unsigned char because isdigit is undefined for negative values, which the
  // bytes of non-ASCII text can have.
  return text.size() >= 6 && text.size() <= 20 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '+'; });
}

// One side's deck as the game uploads it: a list of cards per known category, each with a type id
// and a count of copies.
bool valid_side_deck(const Json& deck) {
  // An empty object passes, so a side may have no cards at all.
  if (!deck.is_object()) return false;
  for (const auto& [category, cards] : deck.items()) {
    const bool known =
        std::any_of(CATS.begin(), CATS.end(), [&](const DeckCategory& c) { return c.id == category; });
    if (!known || !cards.is_array()) return false;
    for (const Json& card : cards) {
      const auto id = json_string(card, "id");
      const Json* n = json_field(card, "n");
      // A missing or non-integer count becomes 0, which the range check below rejects.
      const std::int64_t copies = n ? json_integer(*n).value_or(0) : 0;
      if (!id || id->empty() || copies < 1 || copies > kMaxCopies) return false;
    }
  }
  return true;
}

// The last `count` entries of a list.
Json last_of(Json list, int count) {
  const auto keep = static_cast<std::size_t>(count);
  // Lists run from oldest to newest, so the front is cut: of 100 entries with a count of 60, the
  // first 40 go.
  if (list.size() > keep) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - keep));
  return list;
}

// The reply carries the code itself in dev_code, so a test can finish the flow without a mailbox
// or a phone.
Json verification(const std::string& code, const std::string& target) {
  return {{"sent", true}, {"dev_code", code}, {"error", ""}, {"target_masked", masked(target)}};
}

}  // namespace

// Login and sign-up in one call: a known name must match its password, and an unknown one becomes
// a new account. The flag given to login_reply tells the two apart.
HttpReply ProtocolServer::enter(Call& call) {
  const std::string name = text_of(call.body, "account");
  const std::string password = json_string_or(call.body, "password", "");
  if (name.empty() || password.empty()) return fail(400, "请输入账号和密码");
  if (Account* account = find_account(name)) {
    if (!password_matches(account->salt, account->password_hash, password)) return fail(403, "账号或密码错误");
    return ok(login_reply(*account, false));
  }
  // An unknown address is not turned into an account here, because only the code login proves that
  // the player owns it.
  if (looks_like_email(name)) return fail(404, "该邮箱尚未注册，请用验证码登录");
  if (utf8_length(name) < 2 || utf8_length(name) > kMaxName) return fail(400, "账号长度应为 2 到 32 个字符");
  if (password.size() < kMinPassword) return fail(400, "密码至少 6 位");
  Account& account = create_account(name);
  set_password(account.salt, account.password_hash, password);
  return ok(login_reply(account, true));
}

HttpReply ProtocolServer::email_code_send(Call& call) {
  const std::string email = text_of(call.body, "email");
  if (!looks_like_email(email)) return fail(400, "邮箱格式不正确");
  const std::string code = random_code();
  // A second request overwrites the first code, so only the latest one works.
  login_codes_[email] = code;
  return ok({{"verification", verification(code, email)}});
}

HttpReply ProtocolServer::email_code_verify(Call& call) {
  const std::string email = text_of(call.body, "email");
  const auto code = login_codes_.find(email);
  if (code == login_codes_.end() || code->second != text_of(call.body, "code")) return fail(400, "验证码错误或已过期");
  // Erased before the login, so a code works once; a wrong guess leaves it in place.
  login_codes_.erase(code);
  for (auto& [id, account] : accounts_) {
    // Only a verified address identifies an account; otherwise a new one is made below.
    if (account.email == email && account.email_verified) return ok(login_reply(account, false));
  }
  // A new account named after the address, made unique.
  const std::string base = email.substr(0, email.find('@'));
  std::string name = base;
  // If "ann" is taken, the next names tried are "ann2" and "ann3".
  for (int n = 2; find_account(name); ++n) name = base + std::to_string(n);
  Account& account = create_account(name);
  account.email = email;
  account.email_verified = true;
  return ok(login_reply(account, true));
}

HttpReply ProtocolServer::refresh(Call& call) {
  const auto held = refresh_tokens_.find(json_string_or(call.body, "refresh_token", ""));
  if (held == refresh_tokens_.end()) return fail(401, "登录已失效，请重新登录");
  // The account must be looked up before the erase invalidates held. The token is spent even if
  // the account is gone, so each one works at most once.
  Account* account = find_by_id(held->second);
  refresh_tokens_.erase(held);
  if (!account) return fail(401, "登录已失效，请重新登录");
  Json reply = login_reply(*account, false);
  // login_reply is shared with the login calls; whether an account was created means nothing on a
  // refresh.
  reply.erase("created");
  return ok(std::move(reply));
}

// Unknown or missing tokens are ignored, so logging out twice still succeeds. The 7 below is the
// length of "Bearer " with its space.
HttpReply ProtocolServer::logout(Call& call) {
  refresh_tokens_.erase(json_string_or(call.body, "refresh_token", ""));
  const std::string header = call.request.header("authorization");
  if (header.starts_with("Bearer ")) access_tokens_.erase(header.substr(7));
  return ok();
}

HttpReply ProtocolServer::send_code(Call& call) {
  const std::string channel = text_of(call.body, "channel");
  const std::string target = text_of(call.body, "target");
  // An email channel needs an email-shaped target; any other channel must be exactly "phone" with
  // a phone-shaped target. An unknown channel therefore gets the phone error.
  if (channel == "email" ? !looks_like_email(target) : channel != "phone" || !looks_like_phone(target)) {
    return fail(400, channel == "email" ? "邮箱格式不正确" : "手机号格式不正确");
  }
  const std::string code = random_code();
  bind_codes_[std::to_string(call.user->id) + " " + channel + " " + target] = code;
  return ok({{"verification", verification(code, target)}});
}

HttpReply ProtocolServer::verify_code(Call& call) {
  const std::string channel = text_of(call.body, "channel");
  const std::string target = text_of(call.body, "target");
  const auto code = bind_codes_.find(std::to_string(call.user->id) + " " + channel + " " + target);
  if (code == bind_codes_.end() || code->second != text_of(call.body, "code")) return fail(400, "验证码错误或已过期");
  Account* holder = find_account(target);
  // Checked when the code is redeemed, since another player may have bound the target after it was
  // sent. Confirming one's own target again is allowed.
  if (holder && holder != call.user) return fail(409, "该账号已被其他玩家绑定");
  bind_codes_.erase(code);
  if (channel == "email") {
    call.user->email = target;
    call.user->email_verified = true;
  } else {
    call.user->phone = target;
    call.user->phone_verified = true;
  }
  return ok({{"user", user_json(*call.user)}});
}

HttpReply ProtocolServer::me(Call& call) { return ok({{"user", user_json(*call.user)}}); }

HttpReply ProtocolServer::friends(Call& call) {
  Json lists = {{"friends", Json::array()}, {"incoming", Json::array()}, {"outgoing", Json::array()}};
  for (const Friendship& f : friendships_) {
    if (f.from != call.user->id && f.to != call.user->id) continue;
    const Account* other = find_by_id(f.from == call.user->id ? f.to : f.from);
    if (!other) continue;
    // Until it is accepted, a friendship is outgoing for the player who asked and incoming for the
    // other.
    const char* list = f.accepted ? "friends" : f.from == call.user->id ? "outgoing" : "incoming";
    lists[list].push_back({{"id", f.id}, {"user", summary_json(*other)}});
  }
  return ok(std::move(lists));
}

HttpReply ProtocolServer::friend_request(Call& call) {
  const std::string target = text_of(call.body, "target");
  // The uid is tried first, so it wins if the text would also match an account name.
  Account* other = find_by_uid(target);
  if (!other) other = find_account(target);
  if (!other) return fail(404, "找不到该玩家");
  if (other == call.user) return fail(400, "不能添加自己为好友");
  if (relation(call.user->id, other->id, nullptr) != "none") return fail(409, "已经是好友或已发送申请");
  // The asker is stored as from and the entry starts as not accepted; friend_respond relies on
  // both.
  friendships_.push_back({next_friendship_++, call.user->id, other->id, false});
  send_to(other->id, {{"t", "friend:request"}});
  return ok();
}

HttpReply ProtocolServer::friend_respond(Call& call) {
  const Json* id_field = json_field(call.body, "id");
  // Friendship ids start at 1, so 0 matches none.
  const std::int64_t id = id_field ? json_integer(*id_field).value_or(0) : 0;
  // Only the player who was asked can answer, and only once: an accepted request is no longer
  // found.
  const auto it = std::find_if(friendships_.begin(), friendships_.end(), [&](const Friendship& f) {
    return f.id == id && f.to == call.user->id && !f.accepted;
  });
  if (it == friendships_.end()) return fail(404, "好友申请不存在");
  // Kept aside because declining erases the entry, and the asker must still be told.
  const std::int64_t asker = it->from;
  if (json_bool_or(call.body, "accept", false)) {
    it->accepted = true;
    // Each side learns the other's presence at once.
    if (is_online(asker)) send_to(call.user->id, {{"t", "presence"}, {"user_id", asker}, {"online", true}});
    if (is_online(call.user->id)) send_to(asker, {{"t", "presence"}, {"user_id", call.user->id}, {"online", true}});
  } else {
    friendships_.erase(it);
  }
  send_to(asker, {{"t", "friend:update"}});
  send_to(call.user->id, {{"t", "friend:update"}});
  return ok();
}

HttpReply ProtocolServer::friend_remove(Call& call) {
  std::int64_t id = 0;
  try {
    id = std::stoll(call.path);
  } catch (const std::exception&) {
    return fail(400, "好友编号不正确");
  }
  // Either side may remove the entry, and accepted is not checked, so this also withdraws a
  // pending request.
  const auto it = std::find_if(friendships_.begin(), friendships_.end(), [&](const Friendship& f) {
    return f.id == id && (f.from == call.user->id || f.to == call.user->id);
  });
  if (it == friendships_.end()) return fail(404, "好友关系不存在");
  const std::int64_t other = it->from == call.user->id ? it->to : it->from;
  friendships_.erase(it);
  send_to(other, {{"t", "friend:update"}});
  return ok();
}

HttpReply ProtocolServer::search_users(Call& call) {
  const std::string q = utf8_trim(call.query["q"]);
  Json users = Json::array();
  // An empty search returns nobody; without this check it would match every name.
  if (q.empty()) return ok({{"users", users}});
  for (const auto& [id, account] : accounts_) {
    // A uid must match in full, while part of a username or display name is enough. The comparison
    // is case-sensitive.
    if (account.uid != q && account.username.find(q) == std::string::npos &&
        account.display_name.find(q) == std::string::npos) {
      continue;
    }
    std::int64_t friendship = 0;
    const std::string rel = relation(call.user->id, id, &friendship);
    users.push_back({{"id", id},
                     {"uid", account.uid},
                     {"display_name", account.display_name},
                     {"username", account.username},
                     {"relation", rel},
                     {"friendship_id", friendship}});
  }
  return ok({{"users", users}});
}

HttpReply ProtocolServer::put_decks(Call& call) {
  const Json* decks = json_field(call.body, "decks");
  // Two keys with both names present means no third side can slip in. Both decks are checked
  // before anything is stored, so a bad upload leaves the old decks untouched.
  if (!decks || !decks->is_object() || decks->size() != 2 || !decks->contains("us") || !decks->contains("ru") ||
      !valid_side_deck((*decks)["us"]) || !valid_side_deck((*decks)["ru"])) {
    return fail(400, "卡组格式错误");
  }
  call.user->decks = *decks;
  return ok();
}

HttpReply ProtocolServer::leaderboard(Call& call) {
  std::vector<const Account*> ranked;
  for (const auto& [id, account] : accounts_) ranked.push_back(&account);
  // A stable sort keeps players with equal ratings in accounts_ order, so repeated calls agree.
  // Ranks are plain positions, so ties still get different ranks.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Account* a, const Account* b) { return a->rating > b->rating; });
  ranked.resize(std::min<std::size_t>(ranked.size(), static_cast<std::size_t>(limit_of(call.query, 50))));
  Json users = Json::array();
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    users.push_back({{"rank", i + 1},
                     {"uid", ranked[i]->uid},
                     {"display_name", ranked[i]->display_name},
                     {"username", ranked[i]->username},
                     {"rating", ranked[i]->rating},
                     {"wins", ranked[i]->wins},
                     {"losses", ranked[i]->losses}});
  }
  return ok({{"users", users}});
}

HttpReply ProtocolServer::announcements(Call&) { return ok({{"announcements", announcements_}}); }

HttpReply ProtocolServer::app_update(Call& call) {
  int code = 0;
  try {
    code = std::stoi(call.query["code"]);
  } catch (const std::exception&) {
    return fail(400, "版本号不正确");
  }
  // Works on a copy, so the stored update keeps its own force setting.
  Json update = app_update_;
  const bool newer = json_number_or(update, "version_code", 0) > code;
  update["has_update"] = newer;
  // An update is forced only on older clients. With version_code 12 and force set, code 11 gets
  // both flags true and code 12 gets both false.
  update["force"] = newer && json_bool_or(update, "force", false);
  return ok({{"update", update}});
}

HttpReply ProtocolServer::chat_world(Call& call) {
  Json messages = Json::array();
  for (const ChatLine& line : chat_) {
    // A line with receiver 0 is world chat; other lines are private and must stay out of this
    // list.
    if (line.to == 0) messages.push_back(chat_json(line));
  }
  return ok({{"messages", last_of(std::move(messages), limit_of(call.query, 60))}});
}

HttpReply ProtocolServer::chat_dm(Call& call) {
  const Account* other = find_by_uid(percent_decode(call.path));
  if (!other) return fail(404, "找不到该玩家");
  std::int64_t after = 0;
  try {
    // Without after_id everything counts as new. A client that passes the last id it has gets only
    // later lines, and if there are more than the limit, the newest of them.
    after = std::stoll(call.query.count("after_id") ? call.query["after_id"] : "0");
  } catch (const std::exception&) {
    return fail(400, "参数不正确");
  }
  const std::int64_t me = call.user->id;
  Json messages = Json::array();
  for (const ChatLine& line : chat_) {
    // A conversation is made of the lines in both directions between the two players.
    const bool between = (line.from == me && line.to == other->id) || (line.from == other->id && line.to == me);
    if (between && line.id > after) messages.push_back(chat_json(line));
  }
  return ok({{"messages", last_of(std::move(messages), limit_of(call.query, 60))}});
}

// Players met in matches; no matches are played here yet.
HttpReply ProtocolServer::recent_players(Call&) { return ok({{"players", Json::array()}}); }

}  // namespace quarn::testing_net
