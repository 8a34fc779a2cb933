/*
 * Serves HTTP and WebSocket requests with blocking calls: one thread accepts connections and hands
 * them to threads of their own. There a request goes from handle through serve to answer, or to
 * serve_websocket once it asks for an upgrade, over TLS or the bare socket. The mutex in State
 * guards the stop flag, the connection threads and the open sockets. Shutdown sets the flag, shuts
 * down the listed sockets, wakes and joins the accept thread, and then joins the connections.
 */
#include "loopback_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace quarn::testing_net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct LoopbackServer::State {
  asio::io_context io;
  asio::ssl::context ssl{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  bool plain = false;
  std::thread accept_thread;
  std::mutex mutex;
  std::condition_variable stop_signal;
  bool stopping = false;
  std::vector<std::thread> connections;
  std::vector<tcp::socket*> open_sockets;

  http::response<http::string_body> answer(const http::request<http::string_body>& req) {
    http::response<http::string_body> res{http::status::ok, req.version()};
    res.set(http::field::content_type, "application/json");
    const std::string target(req.target());
    if (target == "/echo") {
      nlohmann::json body = {{"ok", true},
                             {"method", std::string(req.method_string())},
                             {"auth", std::string(req[http::field::authorization])},
                             {"body", req.body()}};
      res.body() = body.dump();
    } else if (target.rfind("/status/", 0) == 0) {
      const int code = std::stoi(target.substr(8));
      res.result(static_cast<unsigned>(code));
      res.body() = nlohmann::json{{"error", "status " + std::to_string(code)}}.dump();
    } else if (target.rfind("/bytes/", 0) == 0 || target.rfind("/chunked/", 0) == 0) {
      // The second character tells the two prefixes apart, and they differ in length:
      // "/chunked/300" is cut at 9 and "/bytes/300" at 7, both giving 300.
      const bool chunked = target[1] == 'c';
      res.body() = std::string(std::stoul(target.substr(chunked ? 9 : 7)), 'x');
      res.prepare_payload();
      // Chunked: the client learns the length only as the bytes arrive.
      if (chunked) res.chunked(true);
      // Leaves before the common prepare_payload below, which would set a content length again in
      // place of the chunked encoding.
      return res;
    } else if (target == "/slow") {
      std::unique_lock lock(mutex);
      // The wait gives up the mutex while it sleeps, so other connections and the destructor can
      // take it. The predicate also catches a stop flag that was set before the wait began.
      stop_signal.wait_for(lock, std::chrono::seconds(5), [this] { return stopping; });
      res.body() = "{}";
    } else {
      res.result(http::status::not_found);
      res.body() = "not found";
    }
    res.prepare_payload();
    return res;
  }

  template <typename Stream>
  void serve_websocket(Stream& stream, http::request<http::string_body>& req) {
    websocket::stream<Stream&> ws(stream);
    // serve has already read the upgrade request from the stream, so it is passed in; otherwise
    // accept would wait for another one.
    ws.accept(req);
    ws.text(true);
    beast::flat_buffer buffer;
    for (;;) {
      beast::error_code ec;
      ws.read(buffer, ec);
      if (ec) return;
      const std::string text = beast::buffers_to_string(buffer.data());
      // read appends to the buffer, so without this the next message would come out joined to this
      // one.
      buffer.consume(buffer.size());
      if (text == "close-me") {
        ws.close(websocket::close_reason(static_cast<websocket::close_code>(4001), "server bye"), ec);
        // Wait for the client's answer to the close.
        while (!ec) ws.read(buffer, ec);
        return;
      }
      // The temporary string lives to the end of the full expression, and the blocking write has
      // finished with it by then.
      ws.write(asio::buffer(text == "big" ? std::string(4096, 'x') : text), ec);
      if (ec) return;
    }
  }

  template <typename Stream>
  void serve(Stream& stream) {
    // Kept across requests, since one read may also take in the first bytes of the next request.
    beast::flat_buffer buffer;
    for (;;) {
      http::request<http::string_body> req;
      beast::error_code ec;
      http::read(stream, buffer, req, ec);
      if (ec) return;
      if (websocket::is_upgrade(req)) return serve_websocket(stream, req);
      auto res = answer(req);
      http::write(stream, res, ec);
      if (ec || !req.keep_alive()) return;
    }
  }

  void handle(tcp::socket socket) {
    {
      std::lock_guard lock(mutex);
      open_sockets.push_back(&socket);
    }
    if (plain) {
      serve(socket);
    } else {
      beast::ssl_stream<tcp::socket&> tls(socket, ssl);
      beast::error_code ec;
      tls.handshake(asio::ssl::stream_base::server, ec);
      if (!ec) serve(tls);
    }
    std::lock_guard lock(mutex);
    std::erase(open_sockets, &socket);
  }

  void accept_loop() {
    for (;;) {
      beast::error_code ec;
      tcp::socket socket(io);
      acceptor.accept(socket, ec);
      if (ec) return;
      std::lock_guard lock(mutex);
      // Tested under the lock that guards the list, so no connection thread is added once the
      // destructor has set the flag. The destructor's wake-up connection ends here too.
      if (stopping) return;
      connections.emplace_back([this, s = std::move(socket)]() mutable { handle(std::move(s)); });
    }
  }
};

LoopbackServer::LoopbackServer(const TestCertificate& certificate, bool plain) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.plain = plain;
  s.ssl.use_certificate_chain(asio::buffer(certificate.certificate_pem));
  s.ssl.use_private_key(asio::buffer(certificate.key_pem), asio::ssl::context::pem);
  // Port 0 lets the system pick a free port, which port() reads back from the bound acceptor.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  s.acceptor.open(endpoint.protocol());
  s.acceptor.set_option(tcp::acceptor::reuse_address(true));
  s.acceptor.bind(endpoint);
  s.acceptor.listen();
  s.accept_thread = std::thread([&s] { s.accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
    beast::error_code ec;
    for (tcp::socket* socket : s.open_sockets) socket->shutdown(tcp::socket::shutdown_both, ec);
  }
  s.stop_signal.notify_all();
  beast::error_code ec;
  s.acceptor.cancel(ec);
  // A blocking accept is woken by a connection of our own.
  {
    tcp::socket wake(s.io);
    wake.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port()), ec);
  }
  s.accept_thread.join();
  // Closed after the join, because the accept thread uses the acceptor until then and port() above
  // needs it open to find the wake-up address.
  s.acceptor.close(ec);
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(s.mutex);
    // The list can no longer grow, as the accept thread is gone. The threads are joined outside
    // the lock because handle takes the mutex once more before it ends.
    threads.swap(s.connections);
  }
  for (auto& t : threads) t.join();
}

unsigned short LoopbackServer::port() const { return state_->acceptor.local_endpoint().port(); }

std::string LoopbackServer::url(const std::string& scheme, const std::string& path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port()) + path;
}

}  // namespace quarn::testing_net
