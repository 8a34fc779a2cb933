/*
 * Plays matchmaking, the seat draft, the deck upload and the leaderboard through overlays wired to
 * the fixture's server. Two kinds of input drive them: button presses, whose effect goes through
 * the server and comes back after some frames, and messages emitted straight on ws_message, which
 * give exact control over a record. The screen follows a message at the next tree step, so the
 * tests step before they read buttons and labels. Matches given to the shell collect in handed_,
 * one record per overlay, which is how the end of a draft is observed.
 */
#include "online_match_fixture.h"
#include "platform/os.h"

namespace quarn::testing_online {
namespace {

using M = OverlayMode;

// The position here is the seat number used in the draft records, so kRoles[2] is seat 2, 守方. The
// seat buttons start with these texts, followed by " · 空位" when free or " · ★" and a name when
// taken.
const char* const kRoles[] = {"攻方 A（主攻）", "攻方 B（协同）", "守方"};

// Follows two players from the map choice to the handed match. It depends on the server's own
// timers twice: the queue fill that starts the draft with two players, and the pick deadline that
// seats the second one.
TEST_F(OnlineMatchTest, QuickMatchQueuesFillsWithTheComputerDraftsSeatsAndHandsTheMatchOver) {
  OnlineUi& ann = player("ann", "match");
  OnlineUi& bob = player("bob", "match");
  ASSERT_EQ(ann.mode, M::matchmake);
  ASSERT_TRUE(click(ann, "东京新宿"));
  ASSERT_TRUE(shows(ann, "当前战区：东京新宿  ·  3 席位（攻方 A / 攻方 B / 守方）+ 空席 AI 补位"));
  // The second map press replaces the first choice, which the join messages checked below must
  // carry as "manhattan".
  ASSERT_TRUE(click(ann, "曼哈顿中城"));

  // Each press uploads both decks and only then asks to queue.
  ASSERT_TRUE(click(ann, "开  始  匹  配"));
  EXPECT_EQ(ann.toast_text(), "正在同步卡组并进入匹配队列…");
  ASSERT_TRUE(reaches(ann, M::queue));
  ASSERT_TRUE(click(bob, "开  始  匹  配"));
  ASSERT_TRUE(reaches(bob, M::queue));
  for (const char* name : {"ann", "bob"}) {
    const auto decks = server_.decks_of(name);
    ASSERT_TRUE(decks) << name;
    EXPECT_TRUE(decks->contains("us") && decks->contains("ru")) << name;
    // One press must give exactly one join, even though the join waits for the upload to end.
    ASSERT_EQ(sent_by(name, "queue:join").size(), 1u);
    EXPECT_EQ(sent_by(name, "queue:join")[0]["map"], "manhattan");
  }
  // The second player's arrival reaches the first as an update.
  ASSERT_TRUE(step_until([&] { return ann.queue_label()->text().rfind("正在匹配 · 等待 2/3 人", 0) == 0; }))
      << ann.queue_label()->text();

  // Two players are not three: the fill starts the draft; every routed press picks in the server's order.
  ASSERT_TRUE(reaches(ann, M::draft));
  ASSERT_TRUE(reaches(bob, M::draft));
  // The server decides who picks first, so the roles are taken from pick_user_id and the rest of
  // the test holds for either order.
  OnlineUi& first = ann.draft["pick_user_id"] == ann.net->user.id() ? ann : bob;
  OnlineUi& second = &first == &ann ? bob : ann;
  EXPECT_TRUE(shows(first, "轮到你了！点击空位选择本局阵营"));
  for (const char* role : kRoles) EXPECT_EQ(enabled(first, role).size(), 1u) << role;
  EXPECT_TRUE(enabled(second, "攻方").empty() && enabled(second, "守方").empty());
  ASSERT_TRUE(click(first, std::string(kRoles[2]) + " · 空位"));
  ASSERT_TRUE(step_until([&] { return second.draft["pick_user_id"] == second.net->user.id(); }));
  // The draft record has already arrived here, but the buttons show it after the next frames.
  step_frames(2, 0.02);
  EXPECT_TRUE(shows(second, std::string(kRoles[2]) + " · ★ " + first.net->user.display_name()));
  EXPECT_TRUE(enabled(second, kRoles[2]).empty());
  EXPECT_EQ(enabled(second, kRoles[0]).size(), 1u);

  // The second player lets the deadline pass: the server gives the seat, and the match starts.
  ASSERT_TRUE(step_until([&] { return handed_.size() == 2; }));
  EXPECT_EQ(ann.mode, M::match_wait);
  EXPECT_FALSE(ann.visible());
  EXPECT_TRUE(ann.draft.empty());
  // Each overlay hands over its own copy: id and seed must agree so that both play the same match,
  // while you_seat must differ because it names the receiver's seat.
  const Json& one = handed_[0];
  const Json& two = handed_[1];
  EXPECT_EQ(one["id"], two["id"]);
  EXPECT_EQ(one["seed"], two["seed"]);
  EXPECT_NE(one["you_seat"], two["you_seat"]);
  int computers = 0;
  for (const Json& seat : one["seats"]) {
    if (seat["ai"] == true) {
      ++computers;
    } else {
      EXPECT_FALSE(seat["deck"].empty()) << seat.dump();
    }
  }
  // Three seats less two players leaves one for the computer.
  EXPECT_EQ(computers, 1);
}

// Checks the arithmetic of the queue label. Waited seconds are rounded down and the seconds left
// are rounded up, then held at zero.
TEST_F(OnlineMatchTest, QueueLinesCountWaitedAndLeftSecondsNeverBelowZero) {
  Net& net = logged_in("solo");
  OnlineUi& ui = overlay(net);
  ui.show();
  ui.mode = M::queue;
  // The units differ as in the message itself: the fill time is in seconds, the elapsed time in
  // milliseconds.
  struct Case {
    double fill_seconds;
    double elapsed_ms;
    const char* shown;
  };
  // With 30 s to fill and 12400 ms elapsed, 12.4 is shown as 12 and the remaining 17.6 as 18. At
  // 29100 ms the remaining 0.9 still shows as 1, and at 45000 ms the remainder of -15 shows as 0.
  const Case cases[] = {
      {30, 0, "正在匹配 · 等待 2/3 人 · 已等待 0 秒\n30 秒后将自动补入 AI 开始对局"},
      {30, 12400, "正在匹配 · 等待 2/3 人 · 已等待 12 秒\n18 秒后将自动补入 AI 开始对局"},
      {30, 29100, "正在匹配 · 等待 2/3 人 · 已等待 29 秒\n1 秒后将自动补入 AI 开始对局"},
      {30, 45000, "正在匹配 · 等待 2/3 人 · 已等待 45 秒\n0 秒后将自动补入 AI 开始对局"},
  };
  for (const Case& c : cases) {
    // A record without counts puts the label back to the one-player line, so no case can pass on
    // the text left by the one before.
    ui.queue_info = {{"map", "manhattan"}, {"_t0", 0}};
    ui._rebuild();
    EXPECT_EQ(ui.queue_label()->text(), "正在匹配 · 等待 1/3 人");
    net.ws_message.emit({{"t", "queue_update"}, {"waiting", 2}, {"need", 3}, {"fill_seconds", c.fill_seconds},
                         {"elapsed_ms", c.elapsed_ms}});
    EXPECT_EQ(ui.queue_label()->text(), c.shown);
  }
  // Frame by frame from the local clock: the same line a moment later.
  tree_->step(0.02);
  // The last case begins at 45 s, so a short step stays below 46 and the text must not change.
  EXPECT_EQ(ui.queue_label()->text(), cases[3].shown);

  // An update in another mode changes nothing.
  ui.mode = M::lobby;
  // A copy of the whole record, so that a change to any field by the ignored message would show.
  const Json kept = ui.queue_info;
  net.ws_message.emit({{"t", "queue_update"}, {"waiting", 3}, {"elapsed_ms", 1}});
  EXPECT_EQ(ui.queue_info, kept);
}

// Feeds draft records directly, including incomplete ones the screen must survive: a short or
// absent seat list, an order entry that is no object, and a picker who is not in the order.
TEST_F(OnlineMatchTest, DraftScreenShowsOrderSeatsTurnAndCountdown) {
  Net& net = logged_in("solo");
  OnlineUi& ui = overlay(net);
  ui.show();
  const std::int64_t me = net.user.id();
  const auto now = static_cast<double>(unix_time_msec());
  struct Case {
    const char* name;
    Json draft;
    std::vector<std::string> lines;
    std::vector<bool> enabled;
    const char* countdown;
  };
  // The text entry is skipped but keeps its place, so the lines are numbered 1, 3 and 4. Seat 7
  // lies past the last seat and is shown as 守方, and an entry without a state counts as waiting.
  const Json order = Json::array({{{"user_id", 99}, {"name", "李雷"}, {"state", "picked"}, {"seat", 7}},
                                  "not an entry",
                                  {{"user_id", me}, {"name", "我"}, {"state", "picking"}},
                                  {{"user_id", 98}, {"name", "韩梅"}}});
  // The countdown is the deadline less server_time, rounded up and held at zero: 4200 ms gives 5,
  // -3000 gives 0 and 1000 gives 1. Seats absent from the list are free, yet they can be pressed
  // only on the player's own turn.
  const std::vector<Case> cases = {
      {"the player's turn, a short seat list",
       {{"pick_user_id", me}, {"server_time", now}, {"pick_deadline", now + 4200}, {"order", order},
        {"seats", Json::array({nullptr, nullptr})}, {"map", "tokyo"}},
       {"1. 李雷  →  已选：守方", "3. 我（你）  →  正在选择…", "4. 韩梅  →  等待", "轮到你了！点击空位选择本局阵营",
        "战区：东京新宿  ·  3 席位（攻方 A / 攻方 B / 守方）· 空席由 AI 补位"},
       {true, true, true},
       "你选择中… 5 秒后自动分配"},
      {"another's turn, one seat taken, past the deadline",
       {{"pick_user_id", 99}, {"server_time", now}, {"pick_deadline", now - 3000}, {"order", order},
        {"seats", Json::array({nullptr, {{"name", "李雷"}}, nullptr})}},
       {"等待 李雷 选择…", "攻方 B（协同） · ★ 李雷"},
       {false, false, false},
       "李雷选择中… 0 秒后自动分配"},
      {"a picker with no order entry",
       {{"pick_user_id", 12345}, {"server_time", now}, {"pick_deadline", now + 1000}, {"order", order}},
       {"等待 对方 选择…"},
       {false, false, false},
       "对方选择中… 1 秒后自动分配"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.ws_message.emit({{"t", "draft_state"}, {"draft", c.draft}});
    // A step of zero length lets the pending rebuild run without moving the clock.
    tree_->step(0.0);
    ASSERT_EQ(ui.mode, M::draft);
    for (const std::string& line : c.lines) EXPECT_TRUE(shows(ui, line)) << line;
    for (int seat = 0; seat < 3; ++seat) {
      const auto free = buttons(ui, std::string(kRoles[seat]) + " · 空位");
      const auto taken = all_of<Button>(ui, [&](Button& b) { return b.text().rfind(std::string(kRoles[seat]) + " · ★", 0) == 0; });
      // Every seat must have exactly one button, free or taken; two would mean that the previous
      // case's screen is still there.
      ASSERT_EQ(free.size() + taken.size(), 1u) << seat;
      const Button& button = free.empty() ? *taken[0] : *free[0];
      EXPECT_EQ(!button.disabled(), c.enabled[static_cast<std::size_t>(seat)] && !free.empty()) << seat;
    }
    EXPECT_EQ(ui.draft_countdown_label()->text(), c.countdown);
  }
}

TEST_F(OnlineMatchTest, ARefusedPickKeepsTheDraftAndARefusedUploadStillJoins) {
  OnlineUi& ui = player("ann");
  // The server refuses a pick out of turn; the draft stays, with its text.
  ui.net->ws_message.emit({{"t", "draft_state"}, {"draft", {{"pick_user_id", 4242}, {"order", Json::array()}}}});
  tree_->step(0.0);
  // Called directly because the seat buttons are disabled while another user picks; the refusal
  // has to come from the server.
  ui._do_draft_pick(0);
  ASSERT_TRUE(step_until([&] { return !sent_by("ann", "draft:pick").empty() && ui.toast_text() == "还没轮到你"; }));
  EXPECT_TRUE(ui.toast_bad());
  EXPECT_EQ(ui.mode, M::draft);

  // A refused upload prints the server's text only, and the join goes out all the same.
  ui.mode = M::matchmake;
  ui._rebuild();
  // The prepared reply goes to the next HTTP request, which is the upload that the click starts.
  // The extra token field is there to show that the body is not printed as a whole.
  server_.next_reply(400, R"({"error":"卡组格式错误","token":"never-printed"})");
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(click(ui, "开  始  匹  配"));
  // Kept in a variable instead of asserted at once: a failing ASSERT would leave the test before
  // the captured output is taken back.
  const bool joined = step_until([&] { return !sent_by("ann", "queue:join").empty(); });
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(joined);
  EXPECT_NE(printed.find("[online_ui] deck sync failed: 卡组格式错误\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("never-printed"), std::string::npos);
}

TEST_F(OnlineMatchTest, TheUploadSendsNothingWithoutMapDataOrSignedOut) {
  OnlineUi& ui = player("ann");
  // The count is compared as a difference, since requests made while the player was set up may
  // already be in it.
  const int before = http_requests_to("/api/decks");
  ui.map_data = nullptr;
  const Pending<bool> no_map = ui._sync_decks();
  // The refusal is known at once, so the result must be ready without a single frame.
  ASSERT_TRUE(no_map.done());
  EXPECT_FALSE(no_map.value());
  ui.map_data = &roster_map();
  Net& stranger = client("stranger");
  OnlineUi& signed_out = overlay(stranger);
  signed_out.map_data = &roster_map();
  const Pending<bool> no_login = signed_out._sync_decks();
  ASSERT_TRUE(no_login.done());
  EXPECT_FALSE(no_login.value());
  // Gives a request that was started by mistake the time to reach the server before the count is
  // read.
  step_frames(3, 0.02);
  EXPECT_EQ(http_requests_to("/api/decks"), before);
  // The same call with map data and a login does upload, which shows that the unchanged count
  // above came from the two conditions.
  EXPECT_TRUE(await(ui._sync_decks()));
  EXPECT_EQ(http_requests_to("/api/decks"), before + 1);
}

TEST_F(OnlineMatchTest, LeaderboardShowsTheServersRowsAndFailsToAnEmptyList) {
  OnlineUi& ui = player("ann");
  // Each row lacks some fields: the first shows its username and a rating of 1000 in their place,
  // the second shows 0 wins and 0 losses.
  server_.next_reply(200, R"({"users":[{"rank":1,"username":"zed","uid":"U9","wins":4,"losses":1},
                                        {"rank":2,"display_name":"露西","rating":990}]})");
  ASSERT_TRUE(click(ui, "排行榜"));
  ASSERT_TRUE(reaches(ui, M::leaderboard));
  step_frames(1, 0.02);
  EXPECT_TRUE(shows(ui, "zed"));
  EXPECT_TRUE(shows(ui, " 1"));
  EXPECT_TRUE(shows(ui, "积分 1000  ·  4 胜 / 1 负"));
  EXPECT_TRUE(shows(ui, "积分 990  ·  0 胜 / 0 负"));
  EXPECT_TRUE(shows(ui, "露西"));

  struct Case {
    int status;
    const char* body;
    const char* toast;
  };
  // A reply without users is an empty list and no error. A failed one shows the server's text, or
  // a general one when the body has none.
  const Case cases[] = {{200, "{}", ""}, {500, R"({"error":"服务器忙"})", "服务器忙"}, {500, "{}", "排行榜加载失败"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(click(ui, "返回大厅"));
    step_frames(1, 0.02);
    ASSERT_EQ(ui.mode, M::lobby);
    // Clears the last toast, so that the expected text can come only from this case's request.
    ui._set_msg("");
    server_.next_reply(c.status, c.body);
    ASSERT_TRUE(click(ui, "排行榜"));
    ASSERT_TRUE(reaches(ui, M::leaderboard));
    step_frames(1, 0.02);
    EXPECT_TRUE(shows(ui, "暂无数据")) << c.body;
    EXPECT_EQ(ui.toast_text(), c.toast);
  }
}

}  // namespace
}  // namespace quarn::testing_online
