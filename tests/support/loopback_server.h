#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "support/test_certificate.h"

namespace quarn::testing_net {

// One HTTP request as the server read it.
struct HttpExchange {
  std::string method;  // upper case
  std::string target;  // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  // The reply is written this much later, or at once on LoopbackServer::release_delayed.
  double delay_s = 0.0;
  // Sent in chunks, so that the client learns the body's length only as the bytes arrive.
  bool chunked = false;
};

// One open WebSocket connection. Safe to use from any thread; what is sent after a close is dropped.
class SocketPeer {
 public:
  virtual ~SocketPeer() = default;
  virtual void send(std::string text) = 0;
  // Closes once the frames already sent have gone out.
  virtual void close(int code, std::string reason) = 0;
};

// What a server answers. Every call comes on the server's own thread, one at a time.
class LoopbackHandler {
 public:
  virtual ~LoopbackHandler() = default;
  virtual HttpReply http(const HttpExchange& request) = 0;
  // A WebSocket connection opened by `upgrade`; closed is called once for every opened one.
  virtual void socket_opened(const std::shared_ptr<SocketPeer>& peer, const HttpExchange& upgrade) = 0;
  virtual void socket_message(const std::shared_ptr<SocketPeer>& peer, const std::string& text) = 0;
  virtual void socket_closed(const std::shared_ptr<SocketPeer>& peer) = 0;
};

// An HTTPS and WSS server on 127.0.0.1 for tests, benchmarks and trying the game by hand, speaking
// plain http and ws when no certificate is given. One thread serves every connection; the
// destructor stops it. Port 0 takes a free port.
class LoopbackServer {
 public:
  LoopbackServer(LoopbackHandler& handler, const TestCertificate* certificate, unsigned short port = 0);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned short port() const;
  // "<scheme>://127.0.0.1:<port><path>".
  std::string url(std::string_view scheme, std::string_view path) const;
  // Writes every delayed reply now.
  void release_delayed();
  // Stops serving and joins the server's thread (the destructor does it too). Connections a handler
  // still holds must go after this and before the destructor, which frees what they run on.
  void stop();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quarn::testing_net
