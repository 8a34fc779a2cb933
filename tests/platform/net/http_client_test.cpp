/*
 * Runs HttpClient against a local EchoServer and checks replies, timeouts, the body cap,
 * certificate checks, refused addresses and shutdown. A request stores its response through a
 * callback into a local optional, and wait_for polls the client until that slot is filled. The
 * slot is captured by reference, so it has to outlive the request.
 */
#include "platform/net/http_client.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "echo_server.h"

namespace quarn {
namespace {

using testing_net::EchoServer;
using testing_net::make_test_certificate;

// Polls until the response arrives (bounded: a stuck request fails the test instead of hanging).
HttpResponse wait_for(HttpClient& client, std::optional<HttpResponse>& slot, double limit_s = 20.0) {
  // The steady clock keeps the limit correct even if the system time is changed during a run.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
  while (!slot && std::chrono::steady_clock::now() < end) {
    // Callbacks are expected on the calling thread, so this loop has to drive the client; sleeping
    // alone would not fill the slot.
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(slot) << "no response in time";
  // After a timeout the caller gets a default response, so its own checks can still run instead of
  // reading an empty optional.
  return slot.value_or(HttpResponse{});
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The order of these members matters: the server is built from the certificate, and the client,
  // declared last, is destroyed first while the server still exists.
  testing_net::TestCertificate cert_ = make_test_certificate("quarn test");
  EchoServer server_{cert_};
  HttpClient client_;
  void SetUp() override { client_.set_trusted_pem(cert_.certificate_pem); }
};

TEST_F(HttpClientTest, JsonRoundTripWithBearerHeaderOnTheCallingThread) {
  std::optional<HttpResponse> got;
  std::thread::id delivered_on;
  // The method is given in lower case on purpose: the server is expected to see "POST".
  client_.request({"post", server_.url("https", "/echo"),
                   {"accept: application/json", "content-type: application/json", "authorization: Bearer t0k+n"},
                   R"({"a":1})", 25.0},
                  [&](HttpResponse r) {
                    delivered_on = std::this_thread::get_id();
                    got = std::move(r);
                  });
  const HttpResponse r = wait_for(client_, got);
  // Compares with the test's own thread, so a callback run on a worker thread would fail here.
  EXPECT_EQ(delivered_on, std::this_thread::get_id());
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.status, 200);
  const auto body = nlohmann::json::parse(r.body);
  EXPECT_EQ(body["method"], "POST");
  EXPECT_EQ(body["auth"], "Bearer t0k+n");
  EXPECT_EQ(body["body"], R"({"a":1})");
  EXPECT_EQ(client_.in_flight(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusKeepsItsBody) {
  std::optional<HttpResponse> got;
  client_.request({"GET", server_.url("https", "/status/500"), {}, "", 25.0}, [&](HttpResponse r) { got = r; });
  const HttpResponse r = wait_for(client_, got);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(nlohmann::json::parse(r.body)["error"], "status 500");
}

TEST_F(HttpClientTest, TimeOutGivesNoStatus) {
  std::optional<HttpResponse> got;
  // The limit of 0.5 s runs out well before the server's 5 s answer, so the request starts but
  // never completes and has no status.
  client_.request({"GET", server_.url("https", "/slow"), {}, "", 0.5}, [&](HttpResponse r) { got = r; });
  const HttpResponse r = wait_for(client_, got);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, BodiesPastTheCapFailTheRequest) {
  // A reply of 200 MiB was once kept whole. Announced or not, a body past the cap fails the request.
  constexpr std::size_t cap = HttpClient::kMaxBodyBytes;
  const struct {
    const char* path;
    std::size_t size;
    bool completes;
  } cases[] = {
      {"/bytes/", cap, true},
      {"/bytes/", cap + 1, false},
      {"/chunked/", cap, true},
      {"/chunked/", cap + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + std::to_string(c.size));
    std::optional<HttpResponse> got;
    client_.request({"GET", server_.url("https", c.path + std::to_string(c.size)), {}, "", 25.0},
                    [&](HttpResponse r) { got = std::move(r); });
    const HttpResponse r = wait_for(client_, got);
    EXPECT_EQ(r.completed, c.completes);
    // The status is 200 even for a body past the cap, so callers must look at completed and not at
    // the status alone.
    EXPECT_EQ(r.status, 200);
    if (c.completes) {
      EXPECT_EQ(r.body.size(), c.size);
      EXPECT_TRUE(r.error.empty()) << r.error;
    } else {
      // No partial body is handed over: at cap + 1 bytes, what had arrived up to the cap is
      // dropped too.
      EXPECT_TRUE(r.body.empty());
      // The message is compared word for word and names the limit, so changing the cap or the
      // wording means changing this line.
      EXPECT_EQ(r.error, "响应内容超过 8 MiB 上限");
    }
  }
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
  HttpClient stranger;
  // This client trusts a different certificate from the one the server presents, so the connection
  // must fail before any status exists.
  stranger.set_trusted_pem(make_test_certificate("someone else").certificate_pem);
  std::optional<HttpResponse> got;
  stranger.request({"GET", server_.url("https", "/echo"), {}, "", 10.0}, [&](HttpResponse r) { got = r; });
  const HttpResponse r = wait_for(stranger, got);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, AddressesThatMayNotBeUsedNeverStart) {
  // Plain http to a host that is not loopback, two other schemes and a string that is no URL. Each
  // must still deliver a response, with started false and a non-zero start_error, or wait_for
  // would run into its limit.
  for (const char* url : {"http://example.invalid/api", "ftp://127.0.0.1/x", "not a url", "file:///etc/passwd"}) {
    std::optional<HttpResponse> got;
    client_.request({"GET", url, {}, "", 1.0}, [&](HttpResponse r) { got = r; });
    const HttpResponse r = wait_for(client_, got);
    EXPECT_FALSE(r.started) << url;
    EXPECT_NE(r.start_error, 0) << url;
  }
}

TEST(HttpClientPlain, PlainHttpWorksOnLoopback) {
  EchoServer server(make_test_certificate("plain"), /*plain=*/true);
  HttpClient client;
  std::optional<HttpResponse> got;
  client.request({"GET", server.url("http", "/echo"), {}, "", 10.0}, [&](HttpResponse r) { got = r; });
  EXPECT_EQ(wait_for(client, got).status, 200);
}

TEST(HttpClientShutdown, DestroyingTheClientCancelsRequestsInFlight) {
  const auto cert = make_test_certificate("shutdown");
  EchoServer server(cert);
  const auto start = std::chrono::steady_clock::now();
  {
    HttpClient client;
    client.set_trusted_pem(cert.certificate_pem);
    client.request({"GET", server.url("https", "/slow"), {}, "", 25.0}, [](HttpResponse) {});
    // Gives the request time to get under way, so that the client is destroyed with work in
    // flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The client's destructor has run by now, while the server is still alive and so not part of the
  // measurement. The slow reply takes 5 s, so staying under 4 s, including the 0.2 s sleep, shows
  // that the destructor did not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

}  // namespace
}  // namespace quarn
