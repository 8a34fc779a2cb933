/*
 * Each method here turns a typed call into one HTTP request through api() and returns its pending
 * result. Calls that only read or trigger something return the request as it is. Calls whose reply
 * changes who is signed in go through then(), with a handler that passes the reply to the session
 * code. Requests made before there is an account pass auth=false, while the others leave that
 * argument at its default.
 */
#include <fmt/format.h>

#include "online/net.h"
#include "platform/net/url.h"
#include "sim/deck.h"

namespace quarn {

Pending<ApiResult> Net::enter(const std::string& account, const std::string& password) {
  // A failed reply, or one without data, is ignored by apply_auth_result, so a wrong password
  // leaves the present session untouched.
  return then(api("POST", "/api/auth/enter", {{"account", account}, {"password", password}}, /*auth=*/false),
              [this](const ApiResult& r) { apply_auth_result(r); });
}

Pending<ApiResult> Net::email_code_send(const std::string& email) {
  return api("POST", "/api/auth/email_code/send", {{"email", email}}, /*auth=*/false);
}

Pending<ApiResult> Net::email_code_verify(const std::string& email, const std::string& code) {
  return then(api("POST", "/api/auth/email_code/verify", {{"email", email}, {"code", code}}, /*auth=*/false),
              [this](const ApiResult& r) { apply_auth_result(r); });
}

Pending<ApiResult> Net::send_code(const std::string& channel, const std::string& target) {
  return api("POST", "/api/auth/send_code", {{"channel", channel}, {"target", target}});
}

Pending<ApiResult> Net::verify_code(const std::string& channel, const std::string& target, const std::string& code) {
  return then(api("POST", "/api/auth/verify_code", {{"channel", channel}, {"target", target}, {"code", code}}),
              [this](const ApiResult& r) {
                // The reply updates only the user record and keeps the tokens, so the socket stays
                // open. Without a user object in the reply nothing is saved or signalled.
                if (take_user_from(r)) session_changed.emit();
              });
}

Pending<ApiResult> Net::fetch_me() {
  return then(api("GET", "/api/me"), [this](const ApiResult& r) {
    if (!r.ok) return;
    take_user_from(r);
    // Emitted for each successful reply, even when it held no user object and take_user_from
    // changed nothing.
    session_changed.emit();
  });
}

Pending<ApiResult> Net::get_friends() { return api("GET", "/api/friends"); }

Pending<ApiResult> Net::friend_request(const std::string& target) {
  return api("POST", "/api/friends/request", {{"target", target}});
}

Pending<ApiResult> Net::friend_respond(std::int64_t id, bool accept) {
  return api("POST", "/api/friends/respond", {{"id", id}, {"accept", accept}});
}

Pending<ApiResult> Net::friend_remove(std::int64_t id) { return api("DELETE", fmt::format("/api/friends/{}", id)); }

Pending<ApiResult> Net::search_users(std::string_view q) {
  // The text is free input: encoding keeps a character such as & or # inside q instead of ending
  // it.
  return api("GET", "/api/users/search?q=" + percent_encode(q));
}

Pending<ApiResult> Net::put_decks(const Deck& us, const Deck& ru) {
  // The nested braces build one object, {"decks": {"us": ..., "ru": ...}}, so both sides go up in
  // a single request.
  return api("PUT", "/api/decks", {{"decks", {{"us", deck_to_json(us)}, {"ru", deck_to_json(ru)}}}});
}

Pending<ApiResult> Net::get_leaderboard(int limit) { return api("GET", fmt::format("/api/leaderboard?limit={}", limit)); }

// The null body only fills its place so that auth can be given after it.
Pending<ApiResult> Net::get_announcements() { return api("GET", "/api/announcements", nullptr, /*auth=*/false); }

Pending<ApiResult> Net::get_app_update(int code) {
  return api("GET", fmt::format("/api/app/update?code={}", code), nullptr, /*auth=*/false);
}

Pending<ApiResult> Net::chat_world(int limit) { return api("GET", fmt::format("/api/chat/world?limit={}", limit)); }

Pending<ApiResult> Net::chat_dm(std::string_view uid, int limit) {
  return api("GET", fmt::format("/api/chat/dm/{}?limit={}&after_id=0", percent_encode(uid), limit));
}

Pending<ApiResult> Net::recent_players(int limit) {
  return api("GET", fmt::format("/api/players/recent?limit={}", limit));
}

}  // namespace quarn
