#pragma once

#include <string>
#include <string_view>

#include "core/api_result.h"
#include "core/json_util.h"
#include "core/user_profile.h"
#include "platform/node.h"
#include "platform/pending.h"
#include "platform/signal.h"
#include "sim/battle_services.h"

namespace quarn {

// The online service client as the root hosts it: a node named "Net" directly under the tree root,
// so that it outlives scene reloads, and the battle's online client.
class ShellNet : public Node, public OnlineClient {
 public:
  ShellNet() : Node("Net") {}

  std::string base_url;  // the game server's address, without a trailing "/"
  UserProfile user;
  bool logged_in = false;
  double clock_offset_ms = 0.0;  // server clock minus local clock, from the last match start
  // Set when an online match was left by restart or return to the menu; the next root reopens the lobby.
  bool auto_reopen_online = false;

  // Sends the record when connected (true); otherwise queues it and answers false.
  virtual bool ws_send(const Json& message) = 0;
  // "match:end" with the fight's length in whole seconds.
  virtual void send_match_end(std::string_view match_id, int winner_team, double duration_s) = 0;
  virtual Pending<ApiResult> fetch_me() = 0;
  virtual Pending<ApiResult> get_announcements() = 0;
  virtual Pending<ApiResult> get_app_update(int code) = 0;

  // Every JSON object received on the socket, after the client's own handling.
  Signal<const Json&> ws_message;
};

}  // namespace quarn
