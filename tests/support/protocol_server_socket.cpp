/*
 * Handles the socket side of the protocol server, from a connection's opening through its JSON
 * messages to its close. Opening ties the connection to the account that holds the token and
 * replies with a snapshot; later messages go by their "t" field to chat, invites or match
 * handling. The three socket callbacks take mutex_, while the helpers they call here change the
 * shared connections, chat and invites without locking, so they need it held. A user of 0 stands
 * for a connection without an account.
 */
#include "core/utf8.h"
#include "support/protocol_server.h"
#include "support/protocol_server_util.h"

namespace quarn::testing_net {

namespace {
constexpr std::size_t kMaxChat = 300;

Json error_message(const std::string& request, const std::string& text) {
  return {{"t", "error"}, {"req", request}, {"message", text}};
}
}  // namespace

Json ProtocolServer::chat_json(const ChatLine& line) {
  // An id with no account still gives a full record: the user_id stays and uid and name are empty
  // strings.
  const Account* sender = find_by_id(line.from);
  return {{"id", line.id},
          {"from",
           {{"user_id", line.from},
            {"uid", sender ? sender->uid : ""},
            {"name", sender ? sender->display_name : ""}}},
          {"body", line.body},
          {"created_at", line.created_at}};
}

void ProtocolServer::socket_opened(const std::shared_ptr<SocketPeer>& peer, const HttpExchange& upgrade) {
  std::lock_guard lock(mutex_);
  log_.push_back({LoggedRequest::Kind::SocketOpen, upgrade.method, upgrade.target, upgrade.header("authorization"),
                  "", ""});
  std::map<std::string, std::string> query;
  split_target(upgrade.target, query);
  // The entry is made before the token is checked, so a message on a refused socket is still found
  // and logged until the close removes it.
  Connection& connection = connections_[peer.get()];
  connection.peer = peer;
  const Account* account = holder_of(query["token"]);
  if (!account) {
    peer->send(Json{{"t", "auth_error"}}.dump());
    peer->close(4001, "auth");
    return;
  }
  // Asked before this connection gets its user, so that it can't count itself; a second connection
  // of the same account then announces nothing.
  const bool first = !is_online(account->id);
  connection.user = account->id;
  Json online = Json::array();
  for (std::int64_t id : friends_of(account->id)) {
    if (is_online(id)) online.push_back(id);
  }
  Json invites = Json::array();
  for (Json& invite : waiting_invites_[account->id]) invites.push_back(std::move(invite));
  // Waiting invites are delivered once: without the erase the next connection would receive the
  // moved-out entries.
  waiting_invites_.erase(account->id);
  Json ready = state_of(account->id);
  // update() overwrites, so these keys win over any of the same name from state_of.
  ready.update({{"t", "ready"}, {"user", user_json(*account)}, {"online_friends", online}, {"pending_invites", invites}});
  peer->send(ready.dump());
  if (first) announce_presence(account->id, true);
}

void ProtocolServer::socket_message(const std::shared_ptr<SocketPeer>& peer, const std::string& text) {
  std::lock_guard lock(mutex_);
  const auto it = connections_.find(peer.get());
  if (it == connections_.end()) return;
  Connection& connection = it->second;
  const Account* account = find_by_id(connection.user);
  // Logged before any check, so unparsable text and messages without an account are recorded too,
  // the latter with an empty username.
  log_.push_back({LoggedRequest::Kind::SocketMessage, "", "", "", text, account ? account->username : ""});
  if (!account) return;
  const auto message = parse_json(text);
  if (!message || !message->is_object()) return;
  const std::string type = json_string_or(*message, "t", "");
  if (type == "chat:send") {
    chat_send(connection, *message);
  } else if (type == "invite:send") {
    invite_send(connection, *message);
  } else if (!match_message(connection, type, *message)) {
    connection.peer->send(error_message(type, "暂不支持该请求").dump());
  }
}

void ProtocolServer::socket_closed(const std::shared_ptr<SocketPeer>& peer) {
  std::lock_guard lock(mutex_);
  const auto it = connections_.find(peer.get());
  if (it == connections_.end()) return;
  const std::int64_t user = it->second.user;
  // Erased before is_online is asked, so friends hear of the departure when the account's last
  // connection goes.
  connections_.erase(it);
  if (user != 0 && !is_online(user)) announce_presence(user, false);
}

void ProtocolServer::announce_presence(std::int64_t user, bool online) {
  const Json presence = {{"t", "presence"}, {"user_id", user}, {"online", online}};
  for (std::int64_t id : friends_of(user)) send_to(id, presence);
}

void ProtocolServer::chat_send(Connection& from, const Json& message) {
  const std::string body = utf8_trim(json_string_or(message, "body", ""));
  if (body.empty()) return from.peer->send(error_message("chat:send", "消息不能为空").dump());
  // Measured after trimming: a length of 300 passes, 301 is refused.
  if (utf8_length(body) > kMaxChat) return from.peer->send(error_message("chat:send", "消息过长").dump());
  // Refused bodies use up no id, but an unknown recipient does, since the lookup comes later. A
  // "to" of 0 marks the world channel.
  ChatLine line{next_chat_++, from.user, 0, body, iso_now()};
  if (const auto to = json_string(message, "to")) {
    const Account* other = find_by_uid(*to);
    if (!other) return from.peer->send(error_message("chat:send", "找不到该玩家").dump());
    line.to = other->id;
    keep_chat(line);
    const Json record = chat_json(line);
    send_to(other->id, {{"t", "chat:new"}, {"channel", "dm"}, {"msg", record}});
    from.peer->send(Json{{"t", "chat:sent"}, {"to", *to}, {"msg", record}}.dump());
    return;
  }
  keep_chat(line);
  const std::string text = Json{{"t", "chat:new"}, {"channel", "world"}, {"msg", chat_json(line)}}.dump();
  // The sender's own connections are included, so world chat has no separate "chat:sent" reply.
  for (auto& [key, connection] : connections_) {
    if (connection.user != 0) connection.peer->send(text);
  }
}

void ProtocolServer::invite_send(Connection& from, const Json& message) {
  const Account* other = find_by_uid(json_string_or(message, "to", ""));
  if (!other) return from.peer->send(error_message("invite:send", "找不到该玩家").dump());
  // Not null here: socket_message has already found this account under the same lock.
  const Account* sender = find_by_id(from.user);
  const Json invite = {{"t", "invite"},
                       {"code", json_string_or(message, "code", "")},
                       {"from", {{"user_id", sender->id}, {"uid", sender->uid}, {"display_name", sender->display_name},
                                 {"username", sender->username}}}};
  const bool online = is_online(other->id);
  if (online) {
    send_to(other->id, invite);
  } else {
    // Kept until the account's next successful socket_opened, which hands it over in
    // "pending_invites".
    waiting_invites_[other->id].push_back(invite);
  }
  from.peer->send(Json{{"t", "invite_sent"}, {"to", {{"uid", other->uid}, {"name", other->display_name}}}, {"online", online}}
                      .dump());
}

}  // namespace quarn::testing_net
