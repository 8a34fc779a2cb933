#pragma once

#include "core/json_util.h"
#include "platform/node.h"
#include "platform/signal.h"
#include "sim/battle_services.h"

namespace quarn {

// The online service client as the root hosts it: a node named "Net" directly under the tree root,
// so that it outlives scene reloads, and the battle's online client.
class ShellNet : public Node, public OnlineClient {
 public:
  ShellNet() : Node("Net") {}

  virtual bool logged_in() const = 0;
  // Sends the record when connected (true); otherwise queues it and answers false.
  virtual bool ws_send(const Json& message) = 0;

  // Set when an online match was left by restart or return to the menu; the next root reopens the lobby.
  bool auto_reopen_online = false;
  // Every JSON object received on the socket, after the client's own handling.
  Signal<const Json&> ws_message;
};

}  // namespace quarn
