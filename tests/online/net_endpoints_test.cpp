/*
 * Checks one client's HTTP calls from both ends: the request as the protocol server logged it, and
 * what the reply leaves in the session. The first test walks a table of calls on one logged-in
 * client, so its rows share a session and their order matters. The second scripts replies with
 * next_reply and counts session changes, and the third uploads decks from two accounts. Each test
 * starts from logged_in(), which has the tokens set and the socket greeted before the first
 * checked request.
 */
#include "core/files.h"
#include "net_fixture.h"
#include "sim/deck.h"

namespace quarn::testing_online {
namespace {

// Adds nothing to NetTest but a suite name. GoogleTest builds a new fixture for each test, so
// server, folder and tree are fresh every time.
class NetEndpointsTest : public NetTest {};

// Builds a deck whose "veh" list holds a single card. Passing n = 0 gives the deck that the last
// test expects to be refused.
Deck deck_with(const std::string& id, int n) {
  Deck deck;
  deck.lists["veh"].push_back(DeckCard{id, n, "AP", 30});
  return deck;
}

TEST_F(NetEndpointsTest, WireFormOfEveryEndpoint) {
  Net& net = logged_in("ann");
  const Deck us = deck_with("us_tank", 2);
  const Deck ru = deck_with("ru_tank", 1);
  using Call = std::function<std::function<bool()>(Net&)>;
  // The calls return Pending objects of different value types; this turns each into the same kind
  // of poll. The closure holds its own copy, so the poll stays valid after the object returned by
  // the call is gone.
  const auto answer = [](auto pending) { return std::function<bool()>([pending] { return pending.done(); }); };
  struct Case {
    const char* name;
    Call call;
    const char* method;
    std::string target;
    bool bearer;
    // Takes the client because the refresh token is known only at run time: refresh_session and
    // logout read it when their row runs, not when the table is built.
    std::function<Json(const Net&)> body;  // null: none
  };
  // A callable that returns a null Json, which the loop takes to mean that the request body must
  // be empty.
  const auto none = [](const Net&) { return Json(); };
  // logout has to stay last: it empties the tokens, and the bearer rows before it need them.
  const std::vector<Case> cases = {
      {"enter", [&](Net& n) { return answer(n.enter("ann", "wrong")); }, "POST", "/api/auth/enter", false,
       [](const Net&) { return Json{{"account", "ann"}, {"password", "wrong"}}; }},
      {"email_code_send", [&](Net& n) { return answer(n.email_code_send("a@b.cn")); }, "POST",
       "/api/auth/email_code/send", false, [](const Net&) { return Json{{"email", "a@b.cn"}}; }},
      {"email_code_verify", [&](Net& n) { return answer(n.email_code_verify("a@b.cn", "000000")); }, "POST",
       "/api/auth/email_code/verify", false,
       [](const Net&) { return Json{{"email", "a@b.cn"}, {"code", "000000"}}; }},
      {"send_code", [&](Net& n) { return answer(n.send_code("phone", "13800000000")); }, "POST",
       "/api/auth/send_code", true, [](const Net&) { return Json{{"channel", "phone"}, {"target", "13800000000"}}; }},
      {"verify_code", [&](Net& n) { return answer(n.verify_code("phone", "13800000000", "123456")); }, "POST",
       "/api/auth/verify_code", true,
       [](const Net&) { return Json{{"channel", "phone"}, {"target", "13800000000"}, {"code", "123456"}}; }},
      {"fetch_me", [&](Net& n) { return answer(n.fetch_me()); }, "GET", "/api/me", true, none},
      {"get_friends", [&](Net& n) { return answer(n.get_friends()); }, "GET", "/api/friends", true, none},
      {"friend_request", [&](Net& n) { return answer(n.friend_request("100002")); }, "POST", "/api/friends/request",
       true, [](const Net&) { return Json{{"target", "100002"}}; }},
      {"friend_respond", [&](Net& n) { return answer(n.friend_respond(5, true)); }, "POST", "/api/friends/respond",
       true, [](const Net&) { return Json{{"id", 5}, {"accept", true}}; }},
      {"friend_remove", [&](Net& n) { return answer(n.friend_remove(12)); }, "DELETE", "/api/friends/12", true, none},
      {"search_users", [&](Net& n) { return answer(n.search_users("张 三+x/y")); }, "GET",
       "/api/users/search?q=%E5%BC%A0%20%E4%B8%89%2Bx%2Fy", true, none},
      {"put_decks", [&](Net& n) { return answer(n.put_decks(us, ru)); }, "PUT", "/api/decks", true,
       [&](const Net&) { return Json{{"decks", {{"us", deck_to_json(us)}, {"ru", deck_to_json(ru)}}}}; }},
      {"get_leaderboard", [&](Net& n) { return answer(n.get_leaderboard()); }, "GET", "/api/leaderboard?limit=50",
       true, none},
      {"get_announcements", [&](Net& n) { return answer(n.get_announcements()); }, "GET", "/api/announcements", false,
       none},
      {"get_app_update", [&](Net& n) { return answer(n.get_app_update(65)); }, "GET", "/api/app/update?code=65",
       false, none},
      {"chat_world", [&](Net& n) { return answer(n.chat_world()); }, "GET", "/api/chat/world?limit=60", true, none},
      {"chat_dm", [&](Net& n) { return answer(n.chat_dm("10 0/2")); }, "GET",
       "/api/chat/dm/10%200%2F2?limit=60&after_id=0", true, none},
      {"recent_players", [&](Net& n) { return answer(n.recent_players()); }, "GET", "/api/players/recent?limit=20",
       true, none},
      {"refresh_session", [&](Net& n) { return answer(n.refresh_session()); }, "POST", "/api/auth/refresh", false,
       [](const Net& n) { return Json{{"refresh_token", n.refresh_token()}}; }},
      {"logout", [&](Net& n) { return answer(n.logout()); }, "POST", "/api/auth/logout", true,
       [](const Net& n) { return Json{{"refresh_token", n.refresh_token()}}; }},
  };
  for (const Case& c : cases) {
    // Drops the login request and the previous row's request, so the count below covers this call
    // alone.
    server_.clear_log();
    // Expected body and header are taken before the call. After logout both tokens are empty, and
    // reading them then would give the wrong expectation.
    const Json body = c.body ? c.body(net) : Json();
    const std::string bearer = "Bearer " + net.access_token();
    const auto done = c.call(net);
    // Waits only for an answer, not for a successful one. The enter row sends a wrong password and
    // still shows its wire form.
    ASSERT_TRUE(step_until(done)) << c.name;
    const auto log = log_of(LoggedRequest::Kind::Http);
    // Exactly one request also rules out a silent retry or a follow-up call, even after a refused
    // one.
    ASSERT_EQ(log.size(), 1u) << c.name;
    EXPECT_EQ(log[0].method, c.method) << c.name;
    // Targets are compared in encoded form: the space and slash in "10 0/2" must arrive as %20 and
    // %2F, so that the id stays one path segment.
    EXPECT_EQ(log[0].target, c.target) << c.name;
    // Rows without a bearer must send an empty header even though the client holds a token.
    // EXPECT_TRUE on the comparison keeps the token itself out of the failure text.
    EXPECT_TRUE(log[0].authorization == (c.bearer ? bearer : "")) << c.name << ": bearer header";
    if (body.is_null()) {
      EXPECT_EQ(log[0].body, "") << c.name;
    } else {
      // Comparing parsed values ignores key order and spacing. An unreadable body turns into null
      // and fails, as the expected body isn't null here.
      EXPECT_EQ(parse_json(log[0].body).value_or(Json()), body) << c.name;
    }
  }
}

TEST_F(NetEndpointsTest, RepliesFoldedIntoTheSession) {
  Net& net = logged_in("ann");
  const Json user_before = net.user.record();
  const auto stored = read_file(net.session_path);
  // A reference, so the counts read below move on as signals arrive.
  Inbox& seen = inbox(net);

  // fetch_me without a user still tells the listeners; a failed one tells nothing.
  int changes = seen.session_changes;
  server_.next_reply(200, R"({"ok":true})");
  EXPECT_TRUE(await(net.fetch_me()).ok);
  EXPECT_EQ(seen.session_changes, changes + 1);
  EXPECT_EQ(net.user.record(), user_before);
  EXPECT_TRUE(read_file(net.session_path) == stored) << "the record changed";
  // The reply carries a usable user, so only the status 500 can be the reason that nothing is
  // taken over.
  server_.next_reply(500, R"({"user":{"id":1,"username":"x"}})");
  EXPECT_FALSE(await(net.fetch_me()).ok);
  EXPECT_EQ(seen.session_changes, changes + 1);
  EXPECT_EQ(net.user.record(), user_before);

  // verify_code changes and tells only with a user.
  server_.next_reply(200, R"({"ok":true})");
  EXPECT_TRUE(await(net.verify_code("email", "a@b.cn", "1")).ok);
  EXPECT_EQ(seen.session_changes, changes + 1);
  server_.next_reply(200, R"({"ok":true,"user":{"id":1,"username":"ann","email_verified":true}})");
  EXPECT_TRUE(await(net.verify_code("email", "a@b.cn", "1")).ok);
  EXPECT_EQ(seen.session_changes, changes + 2);
  EXPECT_TRUE(net.user.email_verified());
  // Read back from disk: the new user has to reach the stored record, not just memory.
  EXPECT_TRUE(json_bool_or((*read_json_file(net.session_path))["user"], "email_verified", false));

  // A refused login changes nothing.
  const std::string access = net.access_token();
  // No reply is scripted here; the server itself refuses the password.
  const ApiResult refused = await(net.enter("ann", "wrong-password"));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "账号或密码错误");
  EXPECT_TRUE(net.access_token() == access);
  EXPECT_TRUE(net.logged_in);
  EXPECT_EQ(seen.session_changes, changes + 2);
}

TEST_F(NetEndpointsTest, DecksAreCheckedAndKeptPerAccount) {
  Net& ann = logged_in("ann");
  Net& bob = logged_in("bob");
  EXPECT_TRUE(await(ann.put_decks(deck_with("us_tank", 2), deck_with("ru_tank", 1))).ok);
  // The refusal covers the whole upload: nothing is stored for bob, as the last check shows.
  EXPECT_FALSE(await(bob.put_decks(deck_with("us_tank", 0), Deck())).ok);
  // With no stored decks the fallback is a null Json, so the check fails without reading an empty
  // optional.
  EXPECT_EQ(server_.decks_of("ann").value_or(Json())["us"]["veh"][0]["n"], 2);
  EXPECT_FALSE(server_.decks_of("bob"));
}

}  // namespace
}  // namespace quarn::testing_online
