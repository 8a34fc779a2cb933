/*
 * Holds the signed-in state (the two tokens, the user record and logged_in) and mirrors it in the
 * session file. Start-up reads the file, and a sign-in reply replaces the state, saves it and
 * reconnects the socket with the new token. Signing out empties everything and deletes the file.
 * Handlers of session_changed run after the fields are set, so they can read the new state
 * directly.
 */
#include <system_error>

#include "core/files.h"
#include "online/net.h"
#include "platform/os.h"

namespace quarn {

void Net::load_session() {
  const auto text = read_file(session_path);
  // A file that is absent, or does not parse to an object, leaves the fields as they were.
  if (!text) return;
  const auto record = parse_json(*text);
  if (!record || !record->is_object()) return;
  access_token_ = json_string_or(*record, "access_token", "");
  refresh_token_ = json_string_or(*record, "refresh_token", "");
  if (const Json* stored_user = json_field(*record, "user"); stored_user && stored_user->is_object()) {
    user = UserProfile(*stored_user);
  }
  // A stored session needs a token and a user. A fresh sign-in reply needs only the token.
  logged_in = !access_token_.empty() && !user.empty();
}

void Net::save_session() {
  const Json record = {{"access_token", access_token_},
                       {"refresh_token", refresh_token_},
                       {"user", user.record()},
                       {"saved_at", static_cast<double>(unix_time_msec()) / 1000.0}};
  // Owner-only and atomic: a failed write keeps the old record whole, and is otherwise silent.
  (void)write_file_atomic(session_path, record.dump(-1, ' ', false, Json::error_handler_t::replace),
                          /*owner_only=*/true);
}

void Net::clear_session() {
  access_token_.clear();
  refresh_token_.clear();
  user = UserProfile();
  logged_in = false;
  online_friends.clear();
  pending_invites.clear();
  // Manual closing also turns automatic reconnection off and empties the send queue, so nothing of
  // this account goes out later.
  ws_close(/*manual=*/true);
  std::error_code ignored;
  // The error_code overload does not throw when removal fails.
  std::filesystem::remove(session_path, ignored);
  session_changed.emit();
}

void Net::apply_auth_reply(const Json& data) {
  access_token_ = json_string_or(data, "access_token", "");
  refresh_token_ = json_string_or(data, "refresh_token", "");
  if (const Json* reply_user = json_field(data, "user"); reply_user && reply_user->is_object()) {
    // A reply without a user object keeps the earlier record.
    user = UserProfile(*reply_user);
  }
  logged_in = !access_token_.empty();
  save_session();
  session_changed.emit();
  if (!logged_in) return;
  // A new connection for the new token; what waits in the queue goes out on it.
  drop_socket();
  // open_socket() does nothing unless the state is Disconnected, so the old socket has to be
  // dropped first.
  open_socket();
}

void Net::apply_auth_result(const ApiResult& result) {
  if (result.ok && result.data) apply_auth_reply(*result.data);
}

bool Net::take_user_from(const ApiResult& result) {
  // False means that neither the user nor the file was changed.
  if (!result.ok || !result.data) return false;
  const Json* reply_user = json_field(*result.data, "user");
  if (!reply_user || !reply_user->is_object()) return false;
  user = UserProfile(*reply_user);
  save_session();
  return true;
}

}  // namespace quarn
