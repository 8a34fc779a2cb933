#pragma once

#include <string>

#include "support/loopback_server.h"

namespace quarn::testing_net {

// The network clients' test server on 127.0.0.1 (TLS unless `plain`):
//   HTTP  POST/GET /echo  -> 200 {"ok":true,"method":...,"auth":<authorization header>,"body":<text>}
//         GET /status/N   -> status N with {"error":"status N"}
//         GET /slow       -> answers after 5 s
//   WS    echoes every text frame; "close-me" closes with 4001 "server bye"; "big" sends 4096 bytes.
class EchoServer : private LoopbackHandler {
 public:
  explicit EchoServer(const TestCertificate& certificate, bool plain = false)
      : server_(*this, plain ? nullptr : &certificate) {}

  std::string url(const std::string& scheme, const std::string& path) const { return server_.url(scheme, path); }

 private:
  HttpReply http(const HttpExchange& request) override;
  void socket_opened(const std::shared_ptr<SocketPeer>&, const HttpExchange&) override {}
  void socket_message(const std::shared_ptr<SocketPeer>& peer, const std::string& text) override;
  void socket_closed(const std::shared_ptr<SocketPeer>&) override {}

  LoopbackServer server_;
};

}  // namespace quarn::testing_net
