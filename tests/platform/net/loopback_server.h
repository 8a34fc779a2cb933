#pragma once

#include <memory>
#include <string>

#include "test_certificate.h"

namespace quarn::testing_net {

// An HTTPS and WSS server on 127.0.0.1 (a free port) for the network client tests. Every connection
// runs on a thread of its own; the destructor stops and joins them all.
//   HTTP  POST/GET /echo  -> 200 {"ok":true,"method":...,"auth":<authorization header>,"body":<text>}
//         GET /status/N   -> status N with {"error":"status N"}
//         GET /bytes/N    -> N bytes with their length announced; /chunked/N the same in chunks
//         GET /slow       -> answers after 5 s (or at shutdown)
//   WS    echoes every text frame; "close-me" closes with 4001 "server bye"; "big" sends 4096 bytes.
// With `plain` true it speaks http/ws without TLS.
class LoopbackServer {
 public:
  LoopbackServer(const TestCertificate& certificate, bool plain = false);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned short port() const;
  std::string url(const std::string& scheme, const std::string& path) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quarn::testing_net
