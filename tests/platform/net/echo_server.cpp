/*
 * Builds each reply from the incoming request or frame alone and keeps nothing between them. HTTP
 * targets are tried in turn, exact paths and prefixes, until the final 404.
 */
#include "echo_server.h"

#include <nlohmann/json.hpp>

namespace quarn::testing_net {

HttpReply EchoServer::http(const HttpExchange& request) {
  if (request.target == "/echo") {
    const nlohmann::json body = {
        {"ok", true}, {"method", request.method}, {"auth", request.header("authorization")}, {"body", request.body}};
    return {200, body.dump()};
  }
  if (request.target.starts_with("/status/")) {
    // Skips the eight characters of "/status/". Digits must follow, since std::stoi throws without
    // them.
    const int code = std::stoi(request.target.substr(8));
    return {code, nlohmann::json{{"error", "status " + std::to_string(code)}}.dump()};
  }
  if (request.target == "/slow") return {200, "{}", "application/json", 5.0};
  // A body of N bytes, with its length announced or sent in chunks.
  for (const bool chunked : {false, true}) {
    const std::string prefix = chunked ? "/chunked/" : "/bytes/";
    if (request.target.starts_with(prefix)) {
      // "/bytes/5" and "/chunked/5" both give "xxxxx"; only the last field, which selects chunked
      // sending, differs.
      return {200, std::string(std::stoul(request.target.substr(prefix.size())), 'x'), "text/plain", 0.0, chunked};
    }
  }
  return {404, "not found", "text/plain"};
}

void EchoServer::socket_message(const std::shared_ptr<SocketPeer>& peer, const std::string& text) {
  if (text == "close-me") {
    peer->close(4001, "server bye");
  } else {
    // Only the exact text "big" is replaced; other frames go back unchanged.
    peer->send(text == "big" ? std::string(4096, 'x') : text);
  }
}

}  // namespace quarn::testing_net
