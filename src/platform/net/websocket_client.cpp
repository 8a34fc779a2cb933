/*
 * Runs one WebSocket connection at a time, over plain TCP or TLS, with its network work done
 * inside the caller's poll calls. connect checks the address and starts a chain in which each
 * completion handler starts the next step: resolve, TCP connect, TLS handshake for wss, WebSocket
 * handshake, then a read that renews itself and fills the incoming queue. Sends pass through an
 * outgoing queue with one write in flight. Each handler is wrapped by track, whose count and
 * generation let release_streams drain an old connection before its streams are replaced.
 */
#include "platform/net/websocket_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <optional>

#include "platform/net/url.h"

namespace quarn {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// The time a connection attempt (resolve, connect, handshakes) may take.
constexpr auto kConnectTimeout = std::chrono::seconds(15);
}  // namespace

// Handlers capture this object's address and references to the streams inside it, so it must not
// move while operations are pending. The outer class holds it by pointer.
class WebSocketClient::Impl {
 public:
  using PlainStream = websocket::stream<beast::tcp_stream>;
  using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

  Impl(std::size_t outbound_limit, std::size_t inbound_limit)
      : outbound_limit_(outbound_limit), inbound_limit_(inbound_limit), ssl_(asio::ssl::context::tls_client) {}

  void set_trusted_pem(const std::string& pem) { trusted_pem_ = pem; }

  // Wraps a completion handler so that it counts as outstanding until it has run, and so that a
  // completion left over from an earlier connection is ignored.
  template <typename Handler>
  auto track(Handler handler) {
    // Counted when wrapped, not when run, so each tracked handler must be handed to an operation.
    // One that never runs would hold release_streams up until its time limit.
    ++outstanding_;
    return [this, generation = generation_, handler = std::move(handler)](auto&&... args) mutable -> void {
      // Counts down before the generation check, since release_streams waits for exactly those
      // stale completions.
      --outstanding_;
      if (generation != generation_) return;
      handler(std::forward<decltype(args)>(args)...);
    };
  }


  Result connect(const std::string& text) {
    if (state_ != State::Closed) return Result::failure("already connected");
    const auto url = parse_url(text);
    if (!url || (url->scheme != "ws" && url->scheme != "wss")) return Result::failure("not a WebSocket address");
    if (!url->secure() && !is_loopback_host(url->host)) {
      return Result::failure("plain WebSocket connections are only allowed to this machine");
    }
    // drop() leaves the old streams in place, so they are freed here before new ones are made. It
    // also leaves the state Closed, which the failure returns below rely on.
    release_streams();
    url_ = *url;
    close_code_ = 0;
    close_reason_.clear();
    incoming_.clear();
    outgoing_.clear();
    queued_bytes_ = 0;
    if (url_.secure()) {
      // A fresh context per connection, so authorities loaded for an earlier connect do not pile
      // up. It is replaced only after the stream built on the old one is gone.
      ssl_ = asio::ssl::context(asio::ssl::context::tls_client);
      ssl_.set_verify_mode(asio::ssl::verify_peer);
      boost::system::error_code ec;
      if (trusted_pem_.empty()) {
        ssl_.set_default_verify_paths(ec);
      } else {
        ssl_.add_certificate_authority(asio::buffer(trusted_pem_), ec);
      }
      if (ec) return Result::failure("cannot load trusted certificates");
      secure_.emplace(io_, ssl_);
      // The name to check belongs to this SSL object and has to be set before the handshake
      // starts.
      if (!prepare_tls(secure_->next_layer().native_handle())) return Result::failure("bad host name");
    } else {
      plain_.emplace(io_);
    }
    state_ = State::Connecting;
    resolver_.async_resolve(url_.host, url_.port, track([this](beast::error_code ec, tcp::resolver::results_type results) {
      if (ec) return fail();
      if (plain_) start(*plain_, results);
      else start(*secure_, results);
    }));
    return Result::success();
  }

  void poll() {
    io_.poll();
    // An io_context that runs out of work stops, and later polls would then run nothing until it
    // is restarted.
    if (io_.stopped()) io_.restart();
  }

  State state() const { return state_; }

  bool send_text(std::string text) {
    if (state_ != State::Open) return false;
    // The frame being written still counts. With a limit of 262144 and 262000 bytes queued, 144
    // more bytes fit and 145 do not.
    if (queued_bytes_ + text.size() > outbound_limit_) return false;
    queued_bytes_ += text.size();
    outgoing_.push_back(std::move(text));
    // A size of one means the queue was empty and no write is running. Otherwise the running
    // write's handler takes the next frame, as a stream allows only one write at a time.
    if (outgoing_.size() == 1) {
      if (plain_) write_next(*plain_);
      else write_next(*secure_);
    }
    return true;
  }

  bool has_message() const { return !incoming_.empty(); }
  std::string take_message() {
    // An empty text frame also returns an empty string, so has_message is what tells the two
    // apart. Messages stay readable after the connection closes, until the next connect clears
    // them.
    if (incoming_.empty()) return {};
    std::string m = std::move(incoming_.front());
    incoming_.pop_front();
    return m;
  }

  void close(int code, const std::string& reason) {
    if (state_ == State::Connecting) {
      // Nothing to say goodbye on yet: drop the attempt.
      drop();
      return;
    }
    if (state_ != State::Open) return;
    // Set before the close starts: it stops further sends and makes fail() leave the teardown to
    // the close handler.
    state_ = State::Closing;
    const websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
    auto done = track([this](beast::error_code) { drop(); });
    if (plain_) plain_->async_close(why, done);
    else secure_->async_close(why, done);
  }

  int close_code() const { return close_code_; }
  const std::string& close_reason() const { return close_reason_; }

  ~Impl() { release_streams(); }

 private:
  bool prepare_tls(SSL* ssl) {
    boost::system::error_code ec;
    (void)asio::ip::make_address(url_.host, ec);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (!ec) return X509_VERIFY_PARAM_set1_ip_asc(param, url_.host.c_str()) == 1;
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // The first call sends the name in the handshake (SNI) so the server can pick its certificate;
    // the second makes verification compare the certificate with it.
    return SSL_set_tlsext_host_name(ssl, url_.host.c_str()) == 1 && X509_VERIFY_PARAM_set1_host(param, url_.host.c_str(), 0) == 1;
  }

  template <typename Stream>
  void start(Stream& ws, const tcp::resolver::results_type& results) {
    auto& tcp_layer = beast::get_lowest_layer(ws);
    // This deadline spans the TCP connect and the TLS handshake together, as it is not renewed
    // between them.
    tcp_layer.expires_after(kConnectTimeout);
    tcp_layer.async_connect(results, track([this, &ws](beast::error_code ec, const tcp::endpoint&) {
      if (ec) return fail();
      if constexpr (std::is_same_v<Stream, SecureStream>) {
        ws.next_layer().async_handshake(asio::ssl::stream_base::client, track([this, &ws](beast::error_code hec) {
          if (hec) return fail();
          upgrade(ws);
        }));
      } else {
        upgrade(ws);
      }
    }));
  }

  template <typename Stream>
  void upgrade(Stream& ws) {
    // The WebSocket layer has its own timeouts from here on. The deadline set in start would
    // otherwise cut the connection off once it passed.
    beast::get_lowest_layer(ws).expires_never();
    websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
    timeouts.handshake_timeout = kConnectTimeout;
    ws.set_option(timeouts);
    // A longer message ends the read with an error, which closes the connection.
    ws.read_message_max(inbound_limit_);
    ws.text(true);
    const std::string host = url_.host + ":" + url_.port;
    ws.async_handshake(host, url_.target, track([this, &ws](beast::error_code ec) {
      if (ec) return fail();
      state_ = State::Open;
      read_next(ws);
    }));
  }

  template <typename Stream>
  void read_next(Stream& ws) {
    ws.async_read(buffer_, track([this, &ws](beast::error_code ec, std::size_t) {
      if (ec) {
        // Recorded before fail(), which returns early while closing, so the peer's code is also
        // kept when this side began the close.
        if (ws.reason().code != 0 || ec == websocket::error::closed) {
          close_code_ = ws.reason().code;
          close_reason_ = std::string(ws.reason().reason.c_str());
        }
        return fail();
      }
      if (ws.got_text()) incoming_.push_back(beast::buffers_to_string(buffer_.data()));
      // Other frames than text are dropped here unread. The buffer must be emptied each time
      // because async_read appends to it.
      buffer_.consume(buffer_.size());
      read_next(ws);
    }));
  }

  template <typename Stream>
  void write_next(Stream& ws) {
    // The write refers to the queued string without copying it, so the frame stays at the front
    // until the handler runs. push_back on a deque does not move it.
    ws.async_write(asio::buffer(outgoing_.front()), track([this, &ws](beast::error_code ec, std::size_t) {
      if (ec) return fail();
      queued_bytes_ -= outgoing_.front().size();
      outgoing_.pop_front();
      if (!outgoing_.empty()) write_next(ws);
    }));
  }

  void fail() {
    // A read pending when we close ourselves also ends here; keep the close we started.
    if (state_ == State::Closing) return;
    drop();
  }

  // Closes the sockets but keeps the stream objects, since pending handlers still hold references
  // to them.
  void drop() {
    state_ = State::Closed;
    boost::system::error_code ignored;
    if (plain_) beast::get_lowest_layer(*plain_).socket().close(ignored);
    if (secure_) beast::get_lowest_layer(*secure_).socket().close(ignored);
    outgoing_.clear();
    queued_bytes_ = 0;
  }

  // Ends the current connection's operations (they complete as aborted) and frees its streams; a
  // stream is never freed while one of its operations is still outstanding.
  void release_streams() {
    // Raised first, so that the completions aborted below only count down and do not act on the
    // connection.
    ++generation_;
    resolver_.cancel();
    drop();
    io_.restart();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (outstanding_ > 0 && std::chrono::steady_clock::now() < give_up) {
      io_.run_one_for(std::chrono::milliseconds(50));
    }
    io_.restart();
    plain_.reset();
    secure_.reset();
    // Bytes left from the old connection would otherwise be joined to the next one's first
    // message.
    buffer_.consume(buffer_.size());
  }

  std::size_t outbound_limit_;
  std::size_t inbound_limit_;
  // Declared before the resolver and the streams, which use it: members are destroyed in reverse
  // order, so it outlives them. The same holds for ssl_ and secure_.
  asio::io_context io_;
  asio::ssl::context ssl_;
  tcp::resolver resolver_{io_};
  std::optional<PlainStream> plain_;
  std::optional<SecureStream> secure_;
  Url url_;
  std::string trusted_pem_;
  State state_ = State::Closed;
  beast::flat_buffer buffer_;
  std::deque<std::string> incoming_;
  std::deque<std::string> outgoing_;
  // The sum of the sizes in outgoing_, changed together with it.
  std::size_t queued_bytes_ = 0;
  int outstanding_ = 0;
  unsigned generation_ = 0;
  int close_code_ = 0;
  std::string close_reason_;
};

WebSocketClient::WebSocketClient(std::size_t outbound_limit, std::size_t inbound_limit)
    : impl_(std::make_unique<Impl>(outbound_limit, inbound_limit)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
WebSocketClient::~WebSocketClient() = default;
void WebSocketClient::set_trusted_pem(std::string pem) { impl_->set_trusted_pem(pem); }
Result WebSocketClient::connect(const std::string& url) { return impl_->connect(url); }
void WebSocketClient::poll() { impl_->poll(); }
WebSocketClient::State WebSocketClient::state() const { return impl_->state(); }
bool WebSocketClient::send_text(std::string text) { return impl_->send_text(std::move(text)); }
bool WebSocketClient::has_message() const { return impl_->has_message(); }
std::string WebSocketClient::take_message() { return impl_->take_message(); }
void WebSocketClient::close(int code, const std::string& reason) { impl_->close(code, reason); }
int WebSocketClient::close_code() const { return impl_->close_code(); }
const std::string& WebSocketClient::close_reason() const { return impl_->close_reason(); }

}  // namespace quarn
