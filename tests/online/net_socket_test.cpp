/*
 * Exercises the client's WebSocket: its address and token, the queue kept while it is down, the
 * retry, and the messages the client acts on itself. The server's request log shows what went out
 * and in which order, while the client's Inbox shows which signals fired. The retry counts frame
 * time, so stepping with 0.0 lets network traffic through while the retry clock stands still.
 * Tests that drop the connection depend on this to choose whether the retry, ws_reconnect or a new
 * login opens the next socket.
 */
#include "core/files.h"
#include "net_fixture.h"
#include "platform/net/url.h"
#include "platform/os.h"

namespace quarn::testing_online {
namespace {

class NetSocketTest : public NetTest {
 protected:
  // The socket messages the server got from `username`, parsed.
  std::vector<Json> received_from(const std::string& username) const {
    // The log runs from the start of the test, so callers' counts include everything the user has
    // sent over earlier connections too.
    std::vector<Json> found;
    for (const LoggedRequest& r : log_of(LoggedRequest::Kind::SocketMessage)) {
      // An unreadable message is kept as null, so it still counts and shifts no positions.
      if (r.username == username) found.push_back(parse_json(r.body).value_or(Json()));
    }
    return found;
  }
  // Closes the client's socket from the server and waits, without frame time passing, until the
  // client has seen it.
  void lose_connection(Net& net, int code = 4000) {
    // Counted before the close, so an earlier disconnect can't end the wait.
    const std::size_t before = inbox(net).disconnects.size();
    server_.close_sockets(code);
    ASSERT_TRUE(step_until([&] { return inbox(net).disconnects.size() > before; }, 0.0));
  }
};

TEST(NetAddressTest, BaseAddressAndSocketAddress) {
  struct Case {
    const char* base;
    const char* kept;
    const char* socket;
  };
  const Case cases[] = {
      {"https://game.example/", "https://game.example", "wss://game.example/ws"},
      {"https://game.example//", "https://game.example/", "wss://game.example//ws"},
      {"http://127.0.0.1:8787", "http://127.0.0.1:8787", "ws://127.0.0.1:8787/ws"},
      {"HTTPS://Game.example", "HTTPS://Game.example", "wss://Game.example/ws"},
  };
  // Needs neither tree nor server, since both addresses are plain string work.
  Net net(NetSettings{});
  for (const Case& c : cases) {
    net.set_base_url(c.base);
    EXPECT_EQ(net.base_url, c.kept);
    EXPECT_EQ(net.ws_url(), c.socket);
  }
}

TEST_F(NetSocketTest, TokenTravelsPercentEncodedInTheAddress) {
  Net& net = logged_in("ann");
  const auto opens = log_of(LoggedRequest::Kind::SocketOpen);
  ASSERT_EQ(opens.size(), 1u);
  // The server's tokens are Base64: "=" always, "+" and "/" mostly.
  EXPECT_NE(net.access_token().find('='), std::string::npos);
  EXPECT_TRUE(opens[0].target == "/ws?token=" + percent_encode(net.access_token()));
  // The search starts behind the "=" of the query: "/ws?token" has 9 characters, plus 1 gives
  // index 10, the token's first character.
  EXPECT_EQ(opens[0].target.find_first_of("+/=", std::string("/ws?token").size() + 1), std::string::npos);
}

TEST_F(NetSocketTest, QueueWhileDownKeepsOrderUpToTheCapAndEveryFrame) {
  Net& net = logged_in("ann");
  lose_connection(net);
  // Two more than the queue holds: n = 0 to 63 stay, and 64 and 65 are dropped, so a full queue
  // loses the newest. ws_send returns false for queued and dropped messages alike.
  for (int i = 0; i < 66; ++i) EXPECT_FALSE(net.ws_send({{"t", "room:sync"}, {"n", i}}));
  // Frames are kept beyond the cap: the queue is already full when these three are added.
  for (int tick = 0; tick < 3; ++tick) net.send_frame("m1", tick, Json::array());
  net.ws_reconnect();
  ASSERT_TRUE(step_until([&] { return net.is_connected_ws(); }, 0.0));
  // Serves as an end mark. The socket keeps order, so once this message arrives, everything sent
  // before it has arrived as well.
  EXPECT_TRUE(net.ws_send({{"t", "state:query"}, {"n", "end"}}));
  ASSERT_TRUE(step_until([&] {
    const auto got = received_from("ann");
    return !got.empty() && json_string_or(got.back(), "n", "") == "end";
  }));
  const auto got = received_from("ann");
  ASSERT_EQ(got.size(), 64u + 3u + 1u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], Json({{"t", "room:sync"}, {"n", i}}));
  for (int tick = 0; tick < 3; ++tick) {
    // Frames follow the 64 queued messages, at positions 64 to 66, and the end mark takes 67.
    EXPECT_EQ(got[static_cast<std::size_t>(64 + tick)],
              Json({{"t", "frame"}, {"match", "m1"}, {"tick", tick}, {"cmds", Json::array()}}));
  }
}

TEST_F(NetSocketTest, MessageSentWhileOpeningGoesOutOnceConnected) {
  Net& net = client("ann");
  ASSERT_TRUE(await(net.enter("ann", "secret1")).ok);
  // A successful login starts opening the socket by itself; the next send falls between that start
  // and the connection.
  ASSERT_EQ(net.ws_state(), Net::WsState::Connecting);
  EXPECT_FALSE(net.ws_send({{"t", "room:sync"}}));
  // Stays at -1 if the signal never fires, which tells that case apart from 0 messages received.
  int connected_before_sent = -1;
  net.ws_connected.connect([&] { connected_before_sent = static_cast<int>(received_from("ann").size()); });
  ASSERT_TRUE(step_until([&] { return received_from("ann").size() == 1; }));
  EXPECT_EQ(connected_before_sent, 0);
  EXPECT_EQ(inbox(net).connected, 1);
  // The server's answer shows that the queued message was handled, not merely logged.
  EXPECT_TRUE(step_until([&] { return !inbox(net).of_type("room_sync_none").empty(); }));
}

TEST_F(NetSocketTest, NewLoginMovesTheQueueToTheNewConnection) {
  Net& net = logged_in("ann");
  lose_connection(net);
  net.ws_send({{"t", "room:sync"}, {"n", 1}});
  net.ws_send({{"t", "room:sync"}, {"n", 2}});
  // No frame time passes: the automatic retry can't go first.
  ASSERT_TRUE(await(net.enter("ann", "secret1"), 0.0).ok);
  ASSERT_TRUE(step_until([&] { return received_from("ann").size() == 2; }));
  // Both went out after the connection with the new token opened.
  const auto log = server_.request_log();
  // Looks for the opening by the token now held, which leaves out the connection of the first
  // login.
  const auto opened = std::find_if(log.begin(), log.end(), [&](const LoggedRequest& r) {
    return r.kind == LoggedRequest::Kind::SocketOpen && r.target == "/ws?token=" + percent_encode(net.access_token());
  });
  ASSERT_TRUE(opened != log.end());
  // Two messages after this opening and two in all mean that none went out earlier and none was
  // sent twice.
  EXPECT_EQ(std::count_if(opened, log.end(), [](const LoggedRequest& r) {
              return r.kind == LoggedRequest::Kind::SocketMessage;
            }),
            2);
  EXPECT_EQ(received_from("ann")[1]["n"], 2);
}

TEST_F(NetSocketTest, ServerCloseIsToldOnceAndRetriedAfterTwoSeconds) {
  Net& net = logged_in("ann");
  // Taken before the loss, so that a retry adds exactly one to it.
  const std::size_t opens = log_of(LoggedRequest::Kind::SocketOpen).size();
  lose_connection(net, 4005);
  EXPECT_EQ(inbox(net).disconnects, std::vector<int>{4005});
  EXPECT_EQ(net.ws_state(), Net::WsState::Disconnected);
  // Three steps of 0.5 s make 1.5 s, still short of the retry. lose_connection stepped with 0.0
  // and used up none of the delay.
  step_frames(3, 0.5);
  EXPECT_EQ(net.ws_state(), Net::WsState::Disconnected);
  EXPECT_EQ(log_of(LoggedRequest::Kind::SocketOpen).size(), opens);
  // The fourth step reaches 2.0 s and starts the retry. The new state may be connecting or already
  // connected, so the check only rules out Disconnected.
  step_frames(1, 0.5);
  EXPECT_NE(net.ws_state(), Net::WsState::Disconnected);
  // The server greets the new connection once it has taken it.
  ASSERT_TRUE(step_until([&] { return net.is_connected_ws() && inbox(net).of_type("ready").size() == 2; }, 0.0));
  EXPECT_EQ(log_of(LoggedRequest::Kind::SocketOpen).size(), opens + 1);
  EXPECT_EQ(inbox(net).disconnects.size(), 1u);
}

TEST_F(NetSocketTest, OwnCloseAndLogoutStayClosed) {
  Net& closer = logged_in("ann");
  closer.ws_close();
  EXPECT_EQ(closer.ws_state(), Net::WsState::Disconnected);
  Net& leaver = logged_in("bob");
  await(leaver.logout());
  const std::size_t opens = log_of(LoggedRequest::Kind::SocketOpen).size();
  // 20 steps of 0.5 s make 10 s, five times the retry delay, so a pending retry would show as a
  // new opening.
  step_frames(20, 0.5);
  EXPECT_EQ(log_of(LoggedRequest::Kind::SocketOpen).size(), opens);
  // A close that the client asked for isn't reported through ws_disconnected; that signal is left
  // for losses.
  EXPECT_TRUE(inbox(closer).disconnects.empty());
  EXPECT_TRUE(inbox(leaver).disconnects.empty());
  // Waits without stepping, so the sockets must go away on the server with no further frame from
  // the clients.
  EXPECT_TRUE(wait_for_server([&] { return server_.open_sockets("ann") + server_.open_sockets("bob") == 0; }));
  // The lobby's reconnect brings the closed one back; nothing brings the logged-out one back.
  closer.ws_reconnect();
  leaver.ws_reconnect();
  EXPECT_TRUE(step_until([&] { return closer.is_connected_ws(); }));
  // Both clients shared the steps that connected the first one, so the logged-out one had its
  // chance and stayed down.
  EXPECT_EQ(leaver.ws_state(), Net::WsState::Disconnected);
}

TEST_F(NetSocketTest, RefusedTokenEndsTheSessionButKeepsItsRecord) {
  // A complete record, so the client starts logged in, but with a token this server never gave
  // out.
  const std::string record = R"({"access_token":"stale","refresh_token":"r","user":{"id":3}})";
  ASSERT_TRUE(write_file_atomic(dir_ / "old.json", record).ok);
  Net& net = client("old");
  ASSERT_TRUE(step_until([&] { return !inbox(net).disconnects.empty(); }));
  EXPECT_EQ(inbox(net).of_type("auth_error").size(), 1u);
  EXPECT_FALSE(net.logged_in);
  EXPECT_EQ(inbox(net).session_changes, 1);
  // Only logged_in drops. Token and file stay as they were, so a token being present doesn't prove
  // a live session.
  EXPECT_EQ(net.access_token(), "stale");
  EXPECT_EQ(read_file(net.session_path), record);
  const std::size_t opens = log_of(LoggedRequest::Kind::SocketOpen).size();
  // 10 steps of 0.5 s pass the 2 s delay with room to spare: a refusal, unlike a lost connection,
  // isn't retried.
  step_frames(10, 0.5);
  EXPECT_EQ(log_of(LoggedRequest::Kind::SocketOpen).size(), opens);
}

TEST_F(NetSocketTest, ClientHandlesPresenceInvitesReadyAndMatchStart) {
  Net& net = logged_in("ann");
  // Returns once the step that delivered the message is over. The checks after each call rely on
  // the client having updated its own state within that step.
  const auto push_and_wait = [&](const Json& message) {
    const std::size_t before = inbox(net).messages.size();
    server_.push("ann", message);
    ASSERT_TRUE(step_until([&] { return inbox(net).messages.size() > before; }));
  };
  // Starts from a known empty list, whatever the greeting put there.
  net.online_friends.clear();
  push_and_wait({{"t", "presence"}, {"user_id", 42}, {"online", true}});
  // The repeat must not list 42 twice, and the offline notice for the unknown 99 must change
  // nothing.
  push_and_wait({{"t", "presence"}, {"user_id", 42}, {"online", true}});
  push_and_wait({{"t", "presence"}, {"user_id", 99}, {"online", false}});
  EXPECT_EQ(net.online_friends, std::vector<std::int64_t>{42});
  EXPECT_TRUE(net.is_friend_online(42));
  push_and_wait({{"t", "presence"}, {"user_id", 42}, {"online", false}});
  EXPECT_TRUE(net.online_friends.empty());

  // Anything but an object is passed over; the next object is not.
  server_.push("ann", Json::array({1, 2}));
  push_and_wait({{"t", "invite"}, {"code", "ABCD"}, {"from", {{"username", "bob"}}}});
  EXPECT_EQ(inbox(net).messages.back()["t"], "invite");
  ASSERT_EQ(net.pending_invites.size(), 1u);
  EXPECT_EQ(net.pending_invites[0]["code"], "ABCD");

  const int changes = inbox(net).session_changes;
  // Cleared by hand so that the checks can see "ready" set it again and report one session change.
  net.logged_in = false;
  push_and_wait({{"t", "ready"},
                 {"user", {{"id", 1}, {"username", "ann"}, {"display_name", "安娜"}}},
                 {"online_friends", {5, 6.0, "7", 8.5}},
                 {"pending_invites", {{{"code", "QQ"}}, 3}}});
  EXPECT_TRUE(net.logged_in);
  EXPECT_EQ(inbox(net).session_changes, changes + 1);
  // Whole numbers count even when written as 6.0; the string "7" and the fractional 8.5 are left
  // out.
  EXPECT_EQ(net.online_friends, (std::vector<std::int64_t>{5, 6}));
  ASSERT_EQ(net.pending_invites.size(), 1u);
  // The list from "ready" replaces the old one: "ABCD" is gone, and the entry 3 is skipped because
  // it isn't an object.
  EXPECT_EQ(net.pending_invites[0]["code"], "QQ");
  EXPECT_EQ(net.user.display_name(), "安娜");
  EXPECT_EQ((*read_json_file(net.session_path))["user"]["display_name"], "安娜");

  // A marker value: a match_start with no server_time, or with 0, must leave the offset alone.
  net.clock_offset_ms = 123.0;
  push_and_wait({{"t", "match_start"}, {"match", {{"id", "m"}}}});
  push_and_wait({{"t", "match_start"}, {"server_time", 0}});
  EXPECT_EQ(net.clock_offset_ms, 123.0);
  push_and_wait({{"t", "match_start"}, {"server_time", unix_time_msec() + 5000}});
  // The offset is server time minus local time on arrival. A message 40 ms on its way would give
  // 4960, so the margin allows for a slow delivery.
  EXPECT_NEAR(net.clock_offset_ms, 5000.0, 2000.0);
}

TEST_F(NetSocketTest, FramesAndMatchEndOnTheWire) {
  Net& net = logged_in("ann");
  const Json cmds = Json::array({{{"a", "stop"}, {"u", {3, 4}}}});
  net.send_frame("m7", 12, cmds);
  // 125.9 goes out as 125: the duration is cut to whole seconds, not rounded to 126.
  net.send_match_end("m7", 1, 125.9);
  ASSERT_TRUE(step_until([&] { return received_from("ann").size() == 2; }));
  const auto got = received_from("ann");
  EXPECT_EQ(got[0], Json({{"t", "frame"}, {"match", "m7"}, {"tick", 12}, {"cmds", cmds}}));
  EXPECT_EQ(got[1], Json({{"t", "match:end"}, {"match", "m7"}, {"winner_team", 1}, {"duration_s", 125}}));
}

}  // namespace
}  // namespace quarn::testing_online
