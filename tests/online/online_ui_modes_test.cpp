/*
 * Checks the overlay's mode graph by emitting socket messages by hand on the Net of a client that
 * never logs in. A message may change the mode at once, while the rebuild it asks for waits for
 * the next tree step, so several messages can share one. The tests therefore read modes straight
 * after an emit but count rebuilds after a step. The remaining tests cover the draft clock offset,
 * the handover of a match and the life of the toast.
 */
#include "online_ui_fixture.h"
#include "platform/os.h"

namespace quarn::testing_online {
namespace {

// Adds a way to start in any mode without playing up to it. shown_in must run before emit, because
// it sets the Net that emit sends through.
class OnlineUiModesTest : public OnlineUiTest {
 protected:
  // An overlay of a client that never logs in, shown in `mode`, its first rebuild done.
  OnlineUi& shown_in(OverlayMode mode, bool visible = true) {
    Net& net = client("solo");
    OnlineUi& ui = overlay(net);
    ui.show();
    ui.mode = mode;
    ui._rebuild();
    // Hidden last, so a hidden case also starts from a screen that was built once and differs from
    // a shown one in visibility alone.
    if (!visible) ui.hide();
    net_ = &net;
    return ui;
  }
  void emit(const Json& message) { net_->ws_message.emit(message); }

  // Set by shown_in and null until then; not owned here.
  Net* net_ = nullptr;
};

// Each row gives a starting mode, a message and the outcome: the new mode, the number of rebuilds
// and the toast.
TEST_F(OnlineUiModesTest, EachMessageMovesTheModeRebuildsAndTellsAsTheGraphSays) {
  using M = OverlayMode;
  struct Case {
    const char* name;
    M from;
    bool visible;
    Json message;
    M to;
    int rebuilds;
    const char* toast;
    bool bad;
  };
  const Json draft = {{"id", "d1"}, {"server_time", 5.0e12}};
  const Json room = {{"code", "AB12CD"}, {"map", "tokyo"}};
  // Rows to compare when changing the graph: a hidden overlay ignores the draft in "ready" but
  // takes the one in "draft_state", without a rebuild. A room record opens the room from the lobby
  // or the queue, yet leaves a running draft alone. An error for queue:join or room:join returns
  // to the lobby, while one for chat:send shows just its toast.
  const std::vector<Case> cases = {
      {"ready with a draft", M::lobby, true, {{"t", "ready"}, {"draft", draft}}, M::draft, 1, "", false},
      {"ready with a draft, hidden", M::lobby, false, {{"t", "ready"}, {"draft", draft}}, M::lobby, 0, "", false},
      {"ready with a room in the lobby", M::lobby, true, {{"t", "ready"}, {"room", room}}, M::room, 1, "", false},
      {"ready with nothing in the lobby", M::lobby, true, {{"t", "ready"}, {"room", nullptr}}, M::lobby, 1, "", false},
      {"ready while logging in", M::login, true, {{"t", "ready"}}, M::login, 0, "", false},
      {"state with a room during the draft", M::draft, true, {{"t", "state"}, {"room", room}}, M::draft, 0, "", false},
      {"state with a room in the queue", M::queue, true, {{"t", "state"}, {"room", room}}, M::room, 1, "", false},
      {"draft_state while the match waits", M::match_wait, true, {{"t", "draft_state"}, {"draft", draft}},
       M::match_wait, 0, "", false},
      {"draft_state, hidden", M::lobby, false, {{"t", "draft_state"}, {"draft", draft}}, M::draft, 0, "", false},
      {"room_state during the draft", M::draft, true, {{"t", "room_state"}, {"room", room}}, M::draft, 0, "", false},
      {"room_state in the lobby", M::lobby, true, {{"t", "room_state"}, {"room", room}}, M::room, 1, "", false},
      {"room_sync_none in the room", M::room, true, {{"t", "room_sync_none"}}, M::lobby, 1, "", false},
      {"room_sync_none in the queue", M::queue, true, {{"t", "room_sync_none"}}, M::queue, 0, "", false},
      {"room_left", M::room, true, {{"t", "room_left"}}, M::lobby, 1, "已离开房间", false},
      {"room_kicked", M::room, true, {{"t", "room_kicked"}}, M::lobby, 1, "你已被房主移出房间", true},
      {"queue_joined", M::matchmake, true, {{"t", "queue_joined"}, {"fill_seconds", 20}}, M::queue, 1, "", false},
      {"queue_left", M::queue, true, {{"t", "queue_left"}}, M::lobby, 1, "已取消匹配", false},
      {"error for queue:join", M::queue, true, {{"t", "error"}, {"req", "queue:join"}, {"message", "队列已满"}},
       M::lobby, 1, "队列已满", true},
      {"error without a text", M::lobby, true, {{"t", "error"}, {"req", "chat:send"}}, M::lobby, 0, "操作失败", true},
      {"error for room:join with no room", M::room, true, {{"t", "error"}, {"req", "room:join"}, {"message", "房间不存在"}},
       M::lobby, 1, "房间不存在", true},
      {"presence in the lobby", M::lobby, true, {{"t", "presence"}, {"user_id", 9}, {"online", true}}, M::lobby, 1, "",
       false},
      {"friend:request while logging in", M::login, true, {{"t", "friend:request"}}, M::login, 0, "", false},
      {"invite_sent, online", M::room, true, {{"t", "invite_sent"}, {"to", {{"name", "bob"}}}, {"online", true}}, M::room,
       0, "已邀请 bob（在线，已送达）", false},
      {"invite_sent, offline", M::room, true, {{"t", "invite_sent"}, {"to", {{"name", "bob"}}}}, M::room, 0,
       "已邀请 bob（离线，上线后可见）", false},
      {"a type nobody knows", M::lobby, true, {{"t", "frames"}, {"match", "m"}}, M::lobby, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineUi& ui = shown_in(c.from, c.visible);
    // shown_in has already rebuilt the screen, so the difference counts, not the total.
    const std::uint64_t before = ui.rebuild_count;
    emit(c.message);
    tree_->step(0.0);
    EXPECT_EQ(ui.mode, c.to);
    EXPECT_EQ(ui.rebuild_count - before, static_cast<std::uint64_t>(c.rebuilds));
    EXPECT_EQ(ui.toast_text(), c.toast);
    // Without a text there is no toast to judge, so the error flag is compared only when one is
    // expected.
    if (*c.toast) {
      EXPECT_EQ(ui.toast_bad(), c.bad);
    }
    ui.queue_free();
    // Lets the tree drop the freed overlay before the next case makes its own.
    tree_->step(0.0);
  }
}

// All three messages ask for a rebuild in the lobby, and the requests must merge into one.
TEST_F(OnlineUiModesTest, MessagesOfOneFrameCostOneRebuild) {
  OnlineUi& ui = shown_in(OverlayMode::lobby);
  const std::uint64_t before = ui.rebuild_count;
  emit({{"t", "presence"}, {"user_id", 3}, {"online", true}});
  emit({{"t", "invite"}, {"code", "AAA111"}});
  emit({{"t", "friend:update"}});
  tree_->step(0.0);
  EXPECT_EQ(ui.rebuild_count - before, 1u);
  // A second step finds nothing pending: the request was used up by the first.
  tree_->step(0.0);
  EXPECT_EQ(ui.rebuild_count - before, 1u);
}

TEST_F(OnlineUiModesTest, TheDraftOffsetMovesOnlyWithAServerTime) {
  OnlineUi& ui = shown_in(OverlayMode::lobby);
  // A value no message here would produce, so it shows whether the offset was written.
  ui.draft_offset_ms = 1234.0;
  emit({{"t", "draft_state"}, {"draft", {{"id", "d1"}}}});
  EXPECT_EQ(ui.draft_offset_ms, 1234.0);
  // A server_time of 0 counts as absent. Taken as a real time, it would put the offset decades
  // into the past.
  emit({{"t", "draft_state"}, {"draft", {{"id", "d1"}, {"server_time", 0}}}});
  EXPECT_EQ(ui.draft_offset_ms, 1234.0);
  const double now = static_cast<double>(unix_time_msec());
  emit({{"t", "draft_state"}, {"draft", {{"id", "d1"}, {"server_time", now + 5000.0}}}});
  // The offset is the server's time less the local clock, here about 5000 ms. The wide tolerance
  // covers the time that passes between reading the clock and handling the message.
  EXPECT_NEAR(ui.draft_offset_ms, 5000.0, 1000.0);
}

// The handover must not depend on the overlay being visible, and the shell must get the record
// whole.
TEST_F(OnlineUiModesTest, AMatchStartReachesTheShellOnceUnchangedEvenWhenHidden) {
  OnlineUi& ui = shown_in(OverlayMode::draft, /*visible=*/false);
  ui.draft = {{"id", "d1"}};
  // The "extra" field means nothing to the overlay; it is here to show that unknown fields pass
  // through.
  const Json match = {{"id", "m7"}, {"map", "tokyo"}, {"you_seat", 2}, {"team_sides", {"us", "ru"}}, {"extra", {1, 2}}};
  emit({{"t", "match_start"}, {"match", match}});
  // A match that is not an object must be dropped, so the shell still has one record afterwards.
  emit({{"t", "match_start"}, {"match", "not a record"}});
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(handed_[0], match);
  EXPECT_EQ(ui.mode, OverlayMode::match_wait);
  EXPECT_TRUE(OnlineUi::empty(ui.draft));
  EXPECT_FALSE(ui.visible());
  // Waiting for the match, the room and draft messages no longer move the overlay.
  ui.show();
  emit({{"t", "room_state"}, {"room", {{"code", "X"}}}});
  emit({{"t", "state"}, {"draft", {{"id", "d2"}}}});
  EXPECT_EQ(ui.mode, OverlayMode::match_wait);
}

// The toast needs more than 3 s and at most 4.02 s of shown time to disappear, and hidden time
// does not count towards it.
TEST_F(OnlineUiModesTest, TheToastCountsDownOnlyWhileShown) {
  OnlineUi& ui = shown_in(OverlayMode::lobby);
  ui._set_msg("已刷新");
  for (int i = 0; i < 150; ++i) tree_->step(0.02);  // 3 s
  EXPECT_EQ(ui.toast_text(), "已刷新");
  ui.close();
  // 200 steps of 0.02 s make 4 s while closed, enough to end the toast if hidden time counted.
  for (int i = 0; i < 200; ++i) tree_->step(0.02);
  EXPECT_EQ(ui.toast_text(), "已刷新");
  ui.open("");
  // 3 s before closing and 51 steps after, 1.02 s, make 4.02 s. The one step beyond 4 s keeps
  // rounding in the sum of the steps from deciding the result.
  for (int i = 0; i < 51; ++i) tree_->step(0.02);  // the last second and a bit
  EXPECT_EQ(ui.toast_text(), "");
}

}  // namespace
}  // namespace quarn::testing_online
