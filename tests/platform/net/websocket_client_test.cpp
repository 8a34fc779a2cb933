/*
 * Runs WebSocketClient against a server started inside the test and checks opening, sending,
 * closing, size limits and the choice of whom to trust. The client is driven from the test's own
 * thread: connect begins an attempt, and poll_until then calls poll until the expected state or
 * message shows up. The fixture supplies a server and a certificate, and its open brings a client
 * to the Open state. The last test covers the URL helpers without a connection.
 */
#include "platform/net/websocket_client.h"

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "echo_server.h"
#include "platform/net/url.h"

namespace quarn {
namespace {

using testing_net::EchoServer;
using testing_net::make_test_certificate;
using State = WebSocketClient::State;

// Polls the client until `done` holds or the bounded wait runs out.
bool poll_until(WebSocketClient& ws, const std::function<bool()>& done, double limit_s = 15.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
  while (std::chrono::steady_clock::now() < end) {
    ws.poll();
    // Checked after a poll, so the condition sees what that poll brought in. A limit of zero or
    // less returns false without polling.
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

class WebSocketTest : public ::testing::Test {
 protected:
  testing_net::TestCertificate cert_ = make_test_certificate("quarn test");
  // Declared after cert_, which it is built from; members are initialized in the order of
  // declaration.
  EchoServer server_{cert_};

  // Trusts the server's own certificate, then connects and waits. It returns void because the
  // ASSERT macros leave the function with a plain return, so a failure here ends open and not the
  // calling test.
  void open(WebSocketClient& ws) {
    ws.set_trusted_pem(cert_.certificate_pem);
    ASSERT_TRUE(ws.connect(server_.url("wss", "/ws?token=abc")).ok);
    EXPECT_EQ(ws.state(), State::Connecting);
    ASSERT_TRUE(poll_until(ws, [&] { return ws.state() != State::Connecting; }));
    ASSERT_EQ(ws.state(), State::Open);
  }
};

TEST_F(WebSocketTest, TextFramesBothWaysInOrder) {
  WebSocketClient ws;
  open(ws);
  EXPECT_TRUE(ws.send_text(R"({"t":"hello"})"));
  EXPECT_TRUE(ws.send_text("预设 2"));
  std::vector<std::string> got;
  // One poll may bring several messages, so the condition drains the queue on each call before it
  // counts.
  ASSERT_TRUE(poll_until(ws, [&] {
    while (ws.has_message()) got.push_back(ws.take_message());
    return got.size() == 2;
  }));
  EXPECT_EQ(got[0], R"({"t":"hello"})");
  EXPECT_EQ(got[1], "预设 2");
}

TEST_F(WebSocketTest, ServerCloseIsSeenWithItsCodeAndReason) {
  WebSocketClient ws;
  open(ws);
  ws.send_text("close-me");
  ASSERT_TRUE(poll_until(ws, [&] { return ws.state() == State::Closed; }));
  EXPECT_EQ(ws.close_code(), 4001);
  EXPECT_EQ(ws.close_reason(), "server bye");
  EXPECT_FALSE(ws.send_text("too late"));
}

TEST_F(WebSocketTest, OwnCloseEndsClosed) {
  WebSocketClient ws;
  open(ws);
  ws.close(1000, "bye");
  // Closing lasts until later polls have finished the exchange with the server.
  EXPECT_EQ(ws.state(), State::Closing);
  ASSERT_TRUE(poll_until(ws, [&] { return ws.state() == State::Closed; }));
  // The client can connect again afterwards.
  open(ws);
}

TEST_F(WebSocketTest, FrameLargerThanTheIncomingLimitIsRefused) {
  // The first argument limits outgoing data, the second incoming data. "small" passes the 1024
  // byte limit, while the answer to "big" exceeds it and ends the connection with no message
  // delivered.
  WebSocketClient ws(262144, 1024);
  open(ws);
  ws.send_text("small");
  ASSERT_TRUE(poll_until(ws, [&] { return ws.has_message(); }));
  EXPECT_EQ(ws.take_message(), "small");
  ws.send_text("big");
  ASSERT_TRUE(poll_until(ws, [&] { return ws.state() == State::Closed; }));
  EXPECT_FALSE(ws.has_message());
}

TEST_F(WebSocketTest, OutgoingLimitRefusesWhatWouldNotFit) {
  WebSocketClient ws(64, 1048576);
  open(ws);
  // The limit is inclusive: 65 bytes are refused and 64 accepted. The refusal leaves the
  // connection usable.
  EXPECT_FALSE(ws.send_text(std::string(65, 'x')));
  EXPECT_TRUE(ws.send_text(std::string(64, 'y')));
}

TEST_F(WebSocketTest, UntrustedCertificateNeverOpens) {
  WebSocketClient ws;
  ws.set_trusted_pem(make_test_certificate("someone else").certificate_pem);
  // The address is acceptable, so connect reports ok; the distrust shows up later as a move from
  // Connecting to Closed.
  ASSERT_TRUE(ws.connect(server_.url("wss", "/ws")).ok);
  ASSERT_TRUE(poll_until(ws, [&] { return ws.state() != State::Connecting; }));
  EXPECT_EQ(ws.state(), State::Closed);
}

TEST(WebSocketAddress, PlainOnlyToLoopbackAndOnlyWebSocketSchemes) {
  WebSocketClient ws;
  EXPECT_FALSE(ws.connect("ws://example.invalid/ws").ok);
  EXPECT_FALSE(ws.connect("https://127.0.0.1/ws").ok);
  EXPECT_FALSE(ws.connect("garbage").ok);
  EXPECT_EQ(ws.state(), State::Closed);
  const auto cert = make_test_certificate("plain");
  EchoServer plain(cert, /*plain=*/true);
  ASSERT_TRUE(ws.connect(plain.url("ws", "/ws")).ok);
  ASSERT_TRUE(poll_until(ws, [&] { return ws.state() != State::Connecting; }));
  EXPECT_EQ(ws.state(), State::Open);
}

TEST(Url, PartsLoopbackAndEncoding) {
  const auto u = parse_url("wss://Game.example:8443/ws?token=a");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->host, "Game.example");
  EXPECT_EQ(u->port, "8443");
  EXPECT_EQ(u->target, "/ws?token=a");
  EXPECT_EQ(parse_url("https://h")->port, "443");
  EXPECT_EQ(parse_url("https://h")->target, "/");
  // A query that follows the host directly still gets a path of "/" in front of it.
  EXPECT_EQ(parse_url("https://h?x=1")->target, "/?x=1");
  EXPECT_FALSE(parse_url("https://user@h/"));
  EXPECT_FALSE(parse_url("https://h:99999999/"));
  for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1"}) EXPECT_TRUE(is_loopback_host(host)) << host;
  // These catch loose matching: a trusted name or address used as a mere prefix, too few parts,
  // and a part above 255.
  for (const char* host : {"127.0.0.1.evil", "128.0.0.1", "127.0.0", "127.0.0.256", "localhost.evil"})
    EXPECT_FALSE(is_loopback_host(host)) << host;
  EXPECT_EQ(percent_encode("a+b/c=d e"), "a%2Bb%2Fc%3Dd%20e");
}

}  // namespace
}  // namespace quarn
