/*
 * Runs the Net client against a scripted local server and checks what an api call returns, what
 * goes over the wire and what happens to the session. Replies are queued on the server before the
 * call that consumes them, and the request log is cleared after login so that counts cover the
 * call under test. A 401 on an authorised call can trigger a token renewal and one repeat, and the
 * later tests follow that path through success, refusal, timeout and two calls at once. Requests
 * progress as the test steps frames or awaits a result.
 */
#include <optional>

#include "core/files.h"
#include "net_fixture.h"

namespace quarn::testing_online {
namespace {

class NetApiTest : public NetTest {};

// A body that is not a JSON object gives no data and the generic error, whatever the status. With
// an object, ok needs a success status and an ok field that is not false: the text "no" still
// passes. An error that is not a string is turned into text, so 42 becomes "42", and a 500 without
// an error field fails with an empty one.
TEST_F(NetApiTest, ResultFollowsStatusAndBodyObject) {
  struct Case {
    int status;
    const char* body;
    bool ok;
    bool has_data;
    const char* error;
  };
  const Case cases[] = {
      {200, "", false, false, "服务器响应异常"},
      {200, "[1,2]", false, false, "服务器响应异常"},
      {200, "not json", false, false, "服务器响应异常"},
      {404, "not found", false, false, "服务器响应异常"},
      {200, "{}", true, true, ""},
      {200, R"({"ok":true,"n":1})", true, true, ""},
      {200, R"({"ok":false,"error":"名字已被占用"})", false, true, "名字已被占用"},
      {201, R"({"ok":"no"})", true, true, ""},
      {500, R"({"error":"boom"})", false, true, "boom"},
      {500, "{}", false, true, ""},
      {403, R"({"error":42})", false, true, "42"},
  };
  Net& net = client();
  for (const Case& c : cases) {
    server_.next_reply(c.status, c.body);
    const ApiResult r = await(net.api("GET", "/api/anything"));
    EXPECT_EQ(r.ok, c.ok) << c.status << " " << c.body;
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(r.data.has_value(), c.has_data) << c.status << " " << c.body;
    EXPECT_EQ(r.error, c.error) << c.status << " " << c.body;
    if (c.has_data) {
      EXPECT_EQ(*r.data, *parse_json(c.body));
    }
  }
}

TEST_F(NetApiTest, NoStatusAndNoStartHaveTheirOwnTexts) {
  NetSettings quick = settings();
  // Far shorter than the 10 s the server holds its reply, so the call ends by timeout and reports
  // status 0.
  quick.timeout_s = 0.5;
  Net& net = add_client(quick);
  server_.delay_next(10.0);
  const ApiResult late = await(net.api("GET", "/api/me"));
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(late.status, 0);
  EXPECT_EQ(late.error, "网络连接失败，请检查网络");

  // No server configured, or plain http to another machine: no request starts, and no socket
  // opens for a stored session either.
  const char* bases[] = {"", "http://example.com"};
  for (const char* base : bases) {
    // Each base gets its own settings name and so its own session file, which keeps the two
    // clients apart.
    NetSettings elsewhere = settings(base[0] == '\0' ? "none" : "plain");
    elsewhere.base_url = base;
    // Written before the client is created, so that it starts with a stored session; otherwise the
    // closing logged_in check could not hold.
    ASSERT_TRUE(write_file_atomic(elsewhere.session_path, R"({"access_token":"a","user":{"id":3}})").ok);
    Net& other = add_client(elsewhere);
    const ApiResult r = await(other.api("POST", "/api/auth/enter", {{"password", "pw"}}, false));
    EXPECT_FALSE(r.ok) << base;
    EXPECT_EQ(r.status, 0) << base;
    EXPECT_EQ(r.error, "无法发起请求 (22)") << base;
    EXPECT_FALSE(r.data) << base;
    // Gives the client several frames in which it could open a socket, so that the disconnected
    // state means something.
    step_frames(3, 1.0);
    EXPECT_EQ(other.ws_state(), Net::WsState::Disconnected) << base;
    EXPECT_TRUE(other.logged_in) << base;
  }
}

TEST_F(NetApiTest, MethodsHeadersAndBody) {
  Net& net = logged_in("ann");
  server_.clear_log();
  struct Case {
    const char* method;
    const char* sent;
    bool auth;
    Json body;
  };
  // Method names are upper-cased, and one that is not recognised, such as fetch, goes out as GET.
  // A null body sends no bytes at all.
  const Case cases[] = {
      {"patch", "PATCH", true, {{"a", 1}}}, {"Delete", "DELETE", true, nullptr}, {"fetch", "GET", true, nullptr},
      {"post", "POST", false, {{"名", "值"}}},
  };
  for (const Case& c : cases) {
    server_.next_reply(200, "{}");
    // Awaiting each call before the next keeps the log in the order of the cases, which the checks
    // below index by position.
    await(net.api(c.method, "/api/x?y=1", c.body, c.auth));
  }
  const auto log = log_of(LoggedRequest::Kind::Http);
  ASSERT_EQ(log.size(), std::size(cases));
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].method, cases[i].sent);
    EXPECT_EQ(log[i].target, "/api/x?y=1");
    EXPECT_EQ(log[i].body, cases[i].body.is_null() ? "" : cases[i].body.dump());
    // Compared, not printed: the header carries the token.
    EXPECT_TRUE(log[i].authorization == (cases[i].auth ? "Bearer " + net.access_token() : "")) << cases[i].method;
  }
}

TEST_F(NetApiTest, ExpiredTokenIsRenewedOnceAndTheRequestRepeated) {
  Net& net = logged_in("ann");
  const std::string old_access = net.access_token();
  const std::string old_refresh = net.refresh_token();
  server_.expire_access_tokens();
  server_.clear_log();
  const ApiResult me = await(net.fetch_me());
  EXPECT_TRUE(me.ok) << me.error;
  const auto log = log_of(LoggedRequest::Kind::Http);
  // The three entries are the refused request, the renewal and the repeat, in that order.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].target, "/api/me");
  EXPECT_EQ(log[1].target, "/api/auth/refresh");
  // The renewal carries no authorisation header, as the access token has expired; the refresh
  // token travels in the body.
  EXPECT_TRUE(log[1].authorization.empty());
  EXPECT_TRUE(*parse_json(log[1].body) == Json({{"refresh_token", old_refresh}}));
  EXPECT_EQ(log[2].target, "/api/me");
  EXPECT_TRUE(log[2].authorization == "Bearer " + net.access_token());
  EXPECT_FALSE(net.access_token() == old_access);
  EXPECT_TRUE(net.logged_in);
  // The new tokens are kept on disk too.
  EXPECT_TRUE(json_string_or(*read_json_file(net.session_path), "refresh_token", "") == net.refresh_token());
}

TEST_F(NetApiTest, UnauthorisedRepeatIsReturnedWithoutAnotherRenewal) {
  Net& net = logged_in("ann");
  server_.clear_log();
  // Queued as the second of three replies: the first 401 starts the renewal, this one grants it,
  // and the last 401 answers the repeat.
  const Json renewal = {{"ok", true}, {"access_token", "t2"}, {"refresh_token", "r2"}};
  server_.next_reply(401, R"({"error":"过期"})");
  server_.next_reply(200, renewal.dump());
  server_.next_reply(401, R"({"error":"还是过期"})");
  const ApiResult r = await(net.get_friends());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.error, "还是过期");
  // A second renewal would make this four or more; stopping at three keeps a server that always
  // refuses from causing a loop.
  EXPECT_EQ(log_of(LoggedRequest::Kind::Http).size(), 3u);
}

TEST_F(NetApiTest, UnauthorisedWithoutTokenRuleIsReturnedAtOnce) {
  // Without authorisation, and while no refresh token is held, a 401 ends the call.
  ASSERT_TRUE(write_file_atomic(dir_ / "short.json", R"({"access_token":"a","user":{"id":3}})").ok);
  // This client's stored session has an access token but no refresh token, so there is nothing to
  // renew with.
  Net& without_refresh = client("short");
  Net& with_refresh = logged_in("ann");
  server_.clear_log();
  server_.next_reply(401, R"({"error":"no"})");
  EXPECT_EQ(await(without_refresh.fetch_me()).status, 401);
  server_.next_reply(401, R"({"error":"no"})");
  EXPECT_EQ(await(with_refresh.api("GET", "/api/me", nullptr, /*auth=*/false)).status, 401);
  server_.next_reply(401, R"({"error":"no"})");
  EXPECT_EQ(await(with_refresh.api("GET", "/api/me", nullptr, true, /*retry=*/false)).status, 401);
  // One request for each of the three calls: no renewal and no repeat in any of them.
  EXPECT_EQ(log_of(LoggedRequest::Kind::Http).size(), 3u);
  EXPECT_TRUE(with_refresh.logged_in);
}

TEST_F(NetApiTest, TwoUnauthorisedRequestsShareOneRenewal) {
  Net& net = logged_in("ann");
  server_.expire_access_tokens();
  server_.clear_log();
  const auto first = net.fetch_me();
  const auto second = net.get_friends();
  // Both are refused before the renewal goes out, and the renewal is held until released.
  ASSERT_TRUE(wait_for_server([&] { return log_of(LoggedRequest::Kind::Http).size() == 2; }));
  // Set after both requests have reached the server, so the delay falls on the renewal and not on
  // one of them.
  server_.delay_next(30.0);
  // While the renewal is held, the call that did not start it must finish with its own 401 instead
  // of waiting.
  ASSERT_TRUE(step_until([&] { return first.done() || second.done(); }));
  ASSERT_TRUE(wait_for_server([&] { return http_requests_to("/api/auth/refresh") == 1; }));
  server_.release_delayed();
  ASSERT_TRUE(step_until([&] { return first.done() && second.done(); }));
  // Either call may be the one that renews, so the results are told apart by outcome and not by
  // the order of sending.
  const ApiResult& renewed = first.value().ok ? first.value() : second.value();
  const ApiResult& refused = first.value().ok ? second.value() : first.value();
  EXPECT_TRUE(renewed.ok) << renewed.error;
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(http_requests_to("/api/auth/refresh"), 1);
  // Two refused requests, one renewal and one repeat.
  EXPECT_EQ(log_of(LoggedRequest::Kind::Http).size(), 4u);
  EXPECT_TRUE(net.logged_in);
}

TEST_F(NetApiTest, RefusedRenewalLogsOutButKeepsTokensAndRecord) {
  Net& net = logged_in("ann");
  const std::string access = net.access_token();
  const std::string refresh_token = net.refresh_token();
  const auto stored = read_file(net.session_path);
  const int changes = inbox(net).session_changes;
  server_.next_reply(401, R"({"error":"过期"})");
  server_.next_reply(401, R"({"ok":false,"error":"登录已失效"})");
  const ApiResult r = await(net.fetch_me());
  EXPECT_EQ(r.status, 401);
  // The caller gets the error of its own request, not the text of the refused renewal.
  EXPECT_EQ(r.error, "过期");
  EXPECT_FALSE(net.logged_in);
  EXPECT_EQ(inbox(net).session_changes, changes + 1);
  // Only the logged-in state changes; the tokens in memory and the record on disk stay as they
  // were.
  EXPECT_TRUE(net.access_token() == access && net.refresh_token() == refresh_token);
  EXPECT_TRUE(read_file(net.session_path) == stored);
}

TEST_F(NetApiTest, RenewalWithoutAnAnswerKeepsTheSession) {
  NetSettings quick = settings("ann");
  quick.timeout_s = 1.0;
  Net& net = logged_in(quick, "ann");
  const int changes = inbox(net).session_changes;
  server_.next_reply(401, R"({"error":"过期"})");
  // Held longer than the 1 s timeout, so the renewal ends without an answer. That says nothing
  // about the tokens, so unlike a refusal it must not log the user out.
  server_.next_reply(200, "{}", /*delay_s=*/10.0);
  const ApiResult r = await(net.fetch_me());
  EXPECT_EQ(r.status, 401);
  EXPECT_TRUE(net.logged_in);
  EXPECT_EQ(inbox(net).session_changes, changes);
  // The next renewal is not blocked by the one that got no answer.
  server_.expire_access_tokens();
  EXPECT_TRUE(await(net.fetch_me()).ok);
}

TEST_F(NetApiTest, ReplyForAFreedCallerNeverRunsButTheClientStillFoldsIt) {
  Net& net = logged_in("ann");
  auto screen = std::make_unique<Node>("screen");
  Node* caller = tree_->root()->add_child(std::move(screen));
  bool handler_ran = false;
  // The delay leaves time to free the caller while the request is still under way.
  server_.next_reply(200, R"({"ok":true,"user":{"id":1,"username":"renamed"}})", /*delay_s=*/0.2);
  const int changes = inbox(net).session_changes;
  // The lambda takes its values as parameters because captures would live in the temporary lambda
  // object, which is gone once this statement ends, while the coroutine runs on. Both referenced
  // objects outlive the task.
  tree_->start(caller, [](Net& n, bool& ran) -> Task {
    const ApiResult r = co_await n.fetch_me();
    ran = r.ok;
  }(net, handler_ran));
  caller->queue_free();
  ASSERT_TRUE(step_until([&] { return net.user.username() == "renamed"; }));
  // Extra frames after the reply was folded in, so a handler that was wrongly resumed would have
  // had time to run.
  step_frames(3, 0.02);
  EXPECT_FALSE(handler_ran);
  EXPECT_EQ(inbox(net).session_changes, changes + 1);
}

}  // namespace
}  // namespace quarn::testing_online
