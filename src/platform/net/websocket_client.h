#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "core/result.h"

namespace quarn {

// A WebSocket client for text frames, polled once per frame from the main thread: `poll` runs the
// network work that is ready and never blocks. wss:// checks the certificate and the host name;
// plain ws:// is only allowed to a loopback host.
class WebSocketClient {
 public:
  enum class State { Connecting, Open, Closing, Closed };

  WebSocketClient(std::size_t outbound_limit = 262144, std::size_t inbound_limit = 1048576);
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Trusts these PEM certificates instead of the system's (tests with their own authority).
  void set_trusted_pem(std::string pem);

  // Starts connecting; an address that is malformed or not allowed fails at once.
  Result connect(const std::string& url);
  void poll();
  State state() const;

  // Queues a text frame while open; false when not open or when the queued bytes would pass the
  // outbound limit.
  bool send_text(std::string text);
  // Received text frames in order of arrival.
  bool has_message() const;
  std::string take_message();

  // Starts a clean close; the state becomes Closed once the server answers (or the link drops).
  void close(int code = 1000, const std::string& reason = {});
  // The close code and reason the peer sent, 0 and empty when none came.
  int close_code() const;
  const std::string& close_reason() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quarn
