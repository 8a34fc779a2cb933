#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarn {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, PATCH or DELETE
  std::string url;
  std::vector<std::string> headers;  // "name: value"
  std::string body;
  double timeout_s = 25.0;
};

struct HttpResponse {
  bool started = false;   // false: the request could not be started (see start_error)
  int start_error = 0;    // an error number when not started
  bool completed = false; // the transfer finished without a transport error
  int status = 0;         // the HTTP status, 0 when none arrived
  std::string body;       // empty when the transfer failed past HttpClient::kMaxBodyBytes
  std::string error;      // why the transfer failed; never holds headers or the body
};

// HTTPS requests on request threads of their own; results are handed back on the thread that calls
// `poll` (the main thread), in the order they finish. Certificates and host names are always checked;
// plain http is only allowed to a loopback host. Headers and bodies are never logged.
class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;
  // A reply body past this size fails the request: no answer of the game server comes near it.
  static constexpr std::size_t kMaxBodyBytes = std::size_t{8} << 20;

  HttpClient();
  ~HttpClient();  // cancels what is in flight and joins every request thread
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Trusts these PEM certificates instead of the system's (tests with their own authority).
  void set_trusted_pem(std::string pem) { trusted_pem_ = std::move(pem); }

  // Starts a request; `done` runs later from `poll`. A request that cannot start reports through
  // `done` as well (on the next poll), never by exception.
  void request(HttpRequest request, Callback done);
  // Delivers every finished result; returns how many were delivered.
  int poll();
  std::size_t in_flight() const;

 private:
  struct Job;
  void run(Job& job);

  std::string trusted_pem_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace quarn
