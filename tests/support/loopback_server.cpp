/*
 * Runs an HTTP and WebSocket server on one background thread, with or without TLS. The acceptor
 * wraps each accepted socket in an HttpSession, which reads a request, asks the handler for a
 * reply and writes it, looping while the connection is kept alive. An upgrade request moves the
 * stream into a SocketSession instead, which reports open, message and close events to the same
 * handler. Sessions have no owner list: the callback of each pending operation holds a shared
 * pointer, so a session goes when nothing is pending and no one else holds it. Session state has
 * no locks because calls from other threads are posted to the server thread first.
 */
#include "support/loopback_server.h"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cctype>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

namespace quarn::testing_net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

using PlainStream = beast::tcp_stream;
using SecureStream = beast::ssl_stream<beast::tcp_stream>;

namespace {
// Far above anything the game sends; the client's own limits are what the tests exercise.
constexpr std::size_t kMaxSocketMessage = 8u << 20;
}  // namespace

// Members are destroyed in reverse order, so the acceptor goes before the io_context it is
// registered with. Sessions keep a plain reference to this object and must not outlive it.
struct LoopbackServer::State {
  explicit State(LoopbackHandler& h) : handler(h) {}

  LoopbackHandler& handler;
  std::optional<asio::ssl::context> tls;  // none: plain http and ws
  asio::io_context io;
  tcp::acceptor acceptor{io};
  unsigned short port = 0;
  // Weak, because the wait callback owns its timer; an entry expires by itself once the reply has
  // been sent off.
  std::vector<std::weak_ptr<asio::steady_timer>> delayed;  // server thread only
  std::thread thread;

  void accept();
};

namespace {

// Flattens the request for the handler. A header that occurs twice keeps its last value, since the
// map entry is overwritten.
HttpExchange exchange_of(const http::request<http::string_body>& request) {
  HttpExchange exchange;
  exchange.method = std::string(request.method_string());
  exchange.target = std::string(request.target());
  for (const auto& field : request) {
    std::string name(field.name_string());
    // Header names are case-insensitive on the wire; "Authorization" is stored as "authorization",
    // so a lookup needs just one spelling. The unsigned char parameter matters, as tolower is
    // undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    exchange.headers[name] = std::string(field.value());
  }
  exchange.body = request.body();
  return exchange;
}

template <typename Stream>
class SocketSession : public SocketPeer, public std::enable_shared_from_this<SocketSession<Stream>> {
 public:
  SocketSession(LoopbackServer::State& server, Stream stream) : server_(server), ws_(std::move(stream)) {}

  void accept(http::request<http::string_body> request, HttpExchange upgrade) {
    upgrade_request_ = std::move(request);
    ws_.read_message_max(kMaxSocketMessage);
    ws_.text(true);
    ws_.async_accept(upgrade_request_, [self = this->shared_from_this(), upgrade = std::move(upgrade)](
                                           beast::error_code ec) {
      // A failed handshake was never reported as opened, so it is not reported as closed either.
      if (ec) return;
      // Set before the handler runs: finish() reports a close only for an open session, and
      // queue() drops text while this is false.
      self->open_ = true;
      self->server_.handler.socket_opened(self, upgrade);
      // Reading starts after socket_opened has returned, so no message can reach the handler ahead
      // of the opening.
      self->read();
    });
  }

  void send(std::string text) override {
    // Post returns without running the callback, so a caller may hold its own lock here even if
    // the handler takes that lock too.
    asio::post(server_.io, [self = this->shared_from_this(), text = std::move(text)]() mutable {
      self->queue(std::move(text));
    });
  }

  void close(int code, std::string reason) override {
    asio::post(server_.io, [self = this->shared_from_this(), code, reason = std::move(reason)] {
      // The first close wins; a later one changes neither the code nor the reason.
      if (self->close_requested_) return;
      self->close_requested_ = true;
      self->close_reason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
      // With frames still queued, write_next() starts the close after the last of them.
      if (self->outgoing_.empty()) self->start_close();
    });
  }

 private:
  void read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->finish();
      const std::string text = beast::buffers_to_string(self->buffer_.data());
      // Emptied before the next read, which would otherwise append its message to this one.
      self->buffer_.consume(self->buffer_.size());
      self->server_.handler.socket_message(self, text);
      self->read();
    });
  }

  // Reached when the pending read fails, whether through a close handshake or a lost connection.
  // Clearing the flag first keeps the report to one per opened session.
  void finish() {
    if (!open_) return;
    open_ = false;
    server_.handler.socket_closed(this->shared_from_this());
  }

  void queue(std::string text) {
    if (!open_ || close_requested_) return;
    outgoing_.push_back(std::move(text));
    // A websocket stream allows one write at a time. Size 1 means nothing was in flight; with a
    // larger queue the running write's callback picks the text up in order.
    if (outgoing_.size() == 1) write_next();
  }

  void write_next() {
    ws_.async_write(asio::buffer(outgoing_.front()), [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      // A failed write ends the connection; the pending read reports it.
      if (ec) return;
      // The front entry stays queued until now because the write reads straight from its memory.
      // Appending to a deque does not move existing elements, so queue() may add more meanwhile.
      self->outgoing_.pop_front();
      if (!self->outgoing_.empty()) {
        self->write_next();
      } else if (self->close_requested_) {
        self->start_close();
      }
    });
  }

  void start_close() {
    if (closing_ || !open_) return;
    closing_ = true;
    // The client's answer ends the pending read, which reports the close.
    ws_.async_close(close_reason_, [self = this->shared_from_this()](beast::error_code) {});
  }

  LoopbackServer::State& server_;
  websocket::stream<Stream> ws_;
  http::request<http::string_body> upgrade_request_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outgoing_;
  websocket::close_reason close_reason_;
  bool open_ = false;
  bool close_requested_ = false;
  bool closing_ = false;
};

// Serves one connection, one request at a time: the next read begins after the previous reply is
// written, so a delayed reply also holds back later requests on that connection.
template <typename Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(LoopbackServer::State& server, Stream stream) : server_(server), stream_(std::move(stream)) {}

  void start() {
    if constexpr (std::is_same_v<Stream, SecureStream>) {
      stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
        // On a failed handshake nothing further is started, so the session is released and its
        // socket closes.
        if (!ec) self->read();
      });
    } else {
      read();
    }
  }

 private:
  void read() {
    // Starts from an empty message so that no fields or body remain from the previous request. The
    // buffer is kept, as it may already hold the start of the next one.
    request_ = {};
    http::async_read(stream_, buffer_, request_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->answer();
    });
  }

  void answer() {
    // Copied out before the upgrade branch moves the request away.
    HttpExchange exchange = exchange_of(request_);
    if (websocket::is_upgrade(request_)) {
      // The stream changes owner here, and this session must not touch it again. Upgrades go to
      // socket_opened and never reach the handler's http().
      std::make_shared<SocketSession<Stream>>(server_, std::move(stream_))
          ->accept(std::move(request_), std::move(exchange));
      return;
    }
    const HttpReply reply = server_.handler.http(exchange);
    response_ = {};
    response_.version(request_.version());
    response_.result(static_cast<unsigned>(reply.status));
    response_.set(http::field::content_type, reply.content_type);
    response_.keep_alive(request_.keep_alive());
    response_.body() = reply.body;
    response_.prepare_payload();
    // Must follow prepare_payload(), which sets a Content-Length and would switch chunking off
    // again.
    if (reply.chunked) response_.chunked(true);
    if (reply.delay_s <= 0.0) return write();
    auto timer = std::make_shared<asio::steady_timer>(server_.io);
    timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(reply.delay_s)));
    // Drops entries of timers that are gone, so the list does not grow with every delayed reply.
    std::erase_if(server_.delayed, [](const auto& held) { return held.expired(); });
    server_.delayed.push_back(timer);
    // Released early the wait ends as cancelled: the reply goes out all the same.
    timer->async_wait([self = this->shared_from_this(), timer](beast::error_code) { self->write(); });
  }

  void write() {
    http::async_write(stream_, response_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      // The response is a member because it must stay alive during the write, and its keep-alive
      // flag decides here between another read and ending the sending side.
      if (self->response_.keep_alive()) return self->read();
      beast::error_code ignored;
      beast::get_lowest_layer(self->stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  LoopbackServer::State& server_;
  Stream stream_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
};

}  // namespace

void LoopbackServer::State::accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    // An error ends the accept loop; otherwise the call at the bottom arms it for the next
    // connection.
    if (ec) return;
    // As servers do: a reply's second segment must not wait for the client's delayed ACK.
    socket.set_option(tcp::no_delay(true), ec);
    if (tls) {
      std::make_shared<HttpSession<SecureStream>>(*this, SecureStream(std::move(socket), *tls))->start();
    } else {
      std::make_shared<HttpSession<PlainStream>>(*this, PlainStream(std::move(socket)))->start();
    }
    accept();
  });
}

LoopbackServer::LoopbackServer(LoopbackHandler& handler, const TestCertificate* certificate, unsigned short port)
    : state_(std::make_unique<State>(handler)) {
  State& s = *state_;
  if (certificate) {
    s.tls.emplace(asio::ssl::context::tls_server);
    s.tls->use_certificate_chain(asio::buffer(certificate->certificate_pem));
    s.tls->use_private_key(asio::buffer(certificate->key_pem), asio::ssl::context::pem);
  }
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  s.acceptor.open(endpoint.protocol());
  s.acceptor.set_option(tcp::acceptor::reuse_address(true));
  s.acceptor.bind(endpoint);
  s.acceptor.listen();
  // Read back from the socket, since with port 0 the system picks the number at bind.
  s.port = s.acceptor.local_endpoint().port();
  // Queued before the thread starts: run() returns at once when the io_context has no work.
  s.accept();
  s.thread = std::thread([&s] { s.io.run(); });
}

LoopbackServer::~LoopbackServer() { stop(); }

// Pending callbacks are left unrun, so sockets still open get no socket_closed. The joinable check
// lets the destructor call this again. It must not be called from the server thread, which cannot
// join itself.
void LoopbackServer::stop() {
  state_->io.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

unsigned short LoopbackServer::port() const { return state_->port; }

std::string LoopbackServer::url(std::string_view scheme, std::string_view path) const {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

void LoopbackServer::release_delayed() {
  State& s = *state_;
  // The list belongs to the server thread, so the walk is posted there. Cancelling completes each
  // wait early, and its callback then writes the reply.
  asio::post(s.io, [&s] {
    for (const auto& held : s.delayed) {
      if (const auto timer = held.lock()) timer->cancel();
    }
    s.delayed.clear();
  });
}

}  // namespace quarn::testing_net
