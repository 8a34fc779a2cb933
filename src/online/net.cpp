/*
 * Starts and drives the network client: ready restores the session before it decides on a socket,
 * and process then polls requests and socket.
 */
#include "online/net.h"

#include "platform/net/websocket_client.h"

namespace quarn {

Net::Net(NetSettings settings) : settings_(std::move(settings)) {
  if (!settings_.trusted_pem.empty()) http_.set_trusted_pem(settings_.trusted_pem);
}

Net::~Net() = default;

void Net::ready() {
  set_base_url(settings_.base_url);
  session_path = settings_.session_path;
  load_session();
  if (logged_in) open_socket();
}

void Net::process(double delta) {
  http_.poll();
  count_down_reconnect(delta);
  if (socket_) poll_socket();
}

void Net::set_base_url(std::string url) {
  // Request paths bring their own leading slash, so a kept one would be doubled.
  if (url.ends_with('/')) url.pop_back();
  base_url = std::move(url);
}

bool Net::is_friend_online(std::int64_t uid) const {
  return std::find(online_friends.begin(), online_friends.end(), uid) != online_friends.end();
}

}  // namespace quarn
