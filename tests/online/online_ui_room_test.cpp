/*
 * Plays a private room between two overlays and the fixture's server, then checks the room screen
 * against records set by hand. The first test is one long story in which each stage needs the
 * state left by the stage before: friendship, room, invitation, join, ready, removal, return and
 * start. What the overlays sent, and in which order, is read from the server's request log, where
 * HTTP requests and socket messages share one sequence.
 */
#include "online_match_fixture.h"
#include "platform/clipboard.h"

namespace quarn::testing_online {
namespace {

using M = OverlayMode;

// Adds searches in the server's log. Since the log is in order of arrival, comparing two of these
// indices tells which request came first.
class OnlineRoomTest : public OnlineMatchTest {
 protected:
  // Index in the server's log of the last entry that matches, -1 for none.
  long last_index_of(const std::function<bool(const LoggedRequest&)>& wanted) const {
    const auto log = server_.request_log();
    // The index is signed so that the loop can run below 0: an empty log starts at -1, skips the
    // loop and gives -1.
    for (long i = static_cast<long>(log.size()) - 1; i >= 0; --i) {
      if (wanted(log[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
  }
  long last_socket(const std::string& username, const std::string& type) const {
    return last_index_of([&](const LoggedRequest& r) {
      // Bodies that are not JSON give no message and are passed over; the null test must stay
      // ahead of the dereference.
      const auto message = parse_json(r.body);
      return r.kind == LoggedRequest::Kind::SocketMessage && r.username == username && message &&
             json_string_or(*message, "t", "") == type;
    });
  }
  // Looks at uploads from every player, so use it where no other player uploads in between.
  long last_deck_upload() const {
    return last_index_of([](const LoggedRequest& r) { return r.target == "/api/decks"; });
  }
  bool seat_line(OnlineUi& ui, const std::string& text) {
    return step_until([&] { return shows(ui, text); });
  }
};

TEST_F(OnlineRoomTest, CreateJoinByCodeSeatsReadyOwnerControlsKickAndStart) {
  OnlineUi& ann = player("ann");
  OnlineUi& bob = player("bob");
  Net& ann_net = *ann.net;
  Net& bob_net = *bob.net;
  // An invitation needs a friend in the list, so the friendship is made through the API before the
  // room exists.
  ASSERT_TRUE(await(ann_net.friend_request(bob_net.user.uid())).ok);
  const ApiResult asked = await(bob_net.get_friends());
  ASSERT_TRUE(await(bob_net.friend_respond((*asked.data)["incoming"][0]["id"].get<std::int64_t>(), true)).ok);
  // Ann's overlay was opened before the friendship was made, so it is told to load the list again.
  ann.friends_dirty = true;
  settle();

  // Creating uploads the decks first, then the server's room record opens the room screen.
  ASSERT_TRUE(click(ann, "创 建 房 间"));
  ASSERT_TRUE(reaches(ann, M::room));
  EXPECT_LT(last_deck_upload(), last_socket("ann", "room:create"));
  const std::string code = OnlineUi::text_of(ann.room, "code");
  ASSERT_EQ(code.size(), 6u);
  step_frames(1, 0.02);
  EXPECT_TRUE(shows(ann, code));
  EXPECT_TRUE(shows(ann, "★ " + ann_net.user.display_name() + "  [你 · 房主]"));
  // Three seats less the owner's own leave two to sit in.
  EXPECT_EQ(buttons(ann, "坐到此处").size(), 2u);
  EXPECT_TRUE(shows(ann, "更换战区："));
  EXPECT_TRUE(shows(ann, "开 始 对 局"));
  // The owner starts the match and has no ready button.
  EXPECT_FALSE(shows(ann, "准 备 完 毕"));
  ASSERT_TRUE(click(ann, "复制房间码"));
  EXPECT_EQ(clipboard_text(), code);
  EXPECT_EQ(ann.toast_text(), "房间码已复制");

  // The friend list invites; the friend joins by the code typed in lower case.
  ASSERT_TRUE(seat_line(ann, bob_net.user.display_name()));
  ASSERT_TRUE(click(ann, "邀请"));
  ASSERT_TRUE(step_until([&] { return !bob.invites_inbox.empty(); }));
  EXPECT_EQ(OnlineUi::text_of(bob.invites_inbox.front(), "code"), code);
  std::string lower = code;
  // The cast to unsigned char is required: std::tolower is undefined for a negative char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(type_into(bob, "输入 6 位房间码", "  " + lower));
  ASSERT_TRUE(click(bob, "加入房间"));
  ASSERT_TRUE(reaches(bob, M::room));
  // The text typed had leading spaces and small letters, so equality shows that it was trimmed and
  // put in capitals before sending.
  EXPECT_EQ(sent_by("bob", "room:join").back()["code"], code);
  EXPECT_TRUE(seat_line(ann, "已在房间"));
  EXPECT_EQ(buttons(ann, "移出").size(), 1u);

  // The member sees no owner controls; a seat change and a ready press go to the server.
  step_frames(1, 0.02);
  EXPECT_FALSE(shows(bob, "更换战区："));
  EXPECT_FALSE(shows(bob, "开 始 对 局"));
  EXPECT_TRUE(buttons(bob, "移出").empty());
  ASSERT_TRUE(click(bob, "坐到此处"));
  // Two of the three seats are held, so the one button left leads to seat 2. The wait is on the
  // server's record, not on the press.
  ASSERT_TRUE(step_until([&] { return OnlineUi::id_of(bob.room["seats"][2], "user_id") == bob_net.user.id(); }));
  step_frames(1, 0.02);
  ASSERT_TRUE(click(bob, "准 备 完 毕"));
  ASSERT_TRUE(seat_line(bob, "取 消 准 备"));
  // A negative index means no such entry: joining and changing seats must not create a room.
  EXPECT_LT(last_socket("bob", "room:create"), 0);
  EXPECT_LT(last_deck_upload(), last_socket("bob", "room:ready"));
  EXPECT_EQ(sent_by("bob", "room:ready").back()["ready"], true);
  EXPECT_TRUE(seat_line(ann, "★ " + bob_net.user.display_name() + "  [已准备]"));
  // Becoming ready uploads the decks, withdrawing does not. Any new upload would have a higher
  // index than this one.
  const long uploads_before_cancel = last_deck_upload();
  ASSERT_TRUE(click(bob, "取 消 准 备"));
  ASSERT_TRUE(seat_line(bob, "准 备 完 毕"));
  EXPECT_EQ(sent_by("bob", "room:ready").back()["ready"], false);
  EXPECT_EQ(last_deck_upload(), uploads_before_cancel);

  // The owner removes the member, who is back in the lobby with the error.
  ASSERT_TRUE(click(ann, "移出"));
  ASSERT_TRUE(reaches(bob, M::lobby));
  EXPECT_EQ(bob.toast_text(), "你已被房主移出房间");
  EXPECT_TRUE(bob.toast_bad());
  EXPECT_TRUE(bob.room.empty());

  // Back in, ready, and the owner's start becomes a match with a computer in the free seat.
  bob._do_join_room(code);
  ASSERT_TRUE(reaches(bob, M::room));
  step_frames(1, 0.02);
  ASSERT_TRUE(click(bob, "准 备 完 毕"));
  ASSERT_TRUE(step_until([&] { return shows(ann, "★ " + bob_net.user.display_name() + "  [已准备]"); }));
  ASSERT_TRUE(click(ann, "开 始 对 局"));
  // One record from each overlay; both must name the same match.
  ASSERT_TRUE(step_until([&] { return handed_.size() == 2; }));
  EXPECT_EQ(handed_[0]["id"], handed_[1]["id"]);
  const Json& seats = handed_[0]["seats"];
  EXPECT_EQ(std::count_if(seats.begin(), seats.end(), [](const Json& seat) { return seat["ai"] == true; }), 1);
}

// No server state stands behind these rooms: the record is assigned and the screen rebuilt at
// once, so each row tests drawing alone.
TEST_F(OnlineRoomTest, RoomScreenEdgesFromTheRecordAlone) {
  OnlineUi& ui = player("ann");
  const std::int64_t me = ui.net->user.id();
  ui.mode = M::room;
  struct Case {
    const char* name;
    Json room;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    std::size_t free_seats;
  };
  // The player is not user 5, so the owner's controls must be absent. A missing or short seat list
  // is filled up to three: one held seat leaves 2 free. A seat without a uid has no UID line, and
  // one without a display name shows the username.
  const std::vector<Case> cases = {
      {"no seats, no code", {{"owner", 5}}, {"------", "准 备 完 毕"}, {"移出", "开 始 对 局"}, 3},
      {"a member who holds no seat", {{"owner", 5}, {"seats", {{{"user_id", 5}, {"display_name", "房主甲"}}}}},
       {"准 备 完 毕", "★ 房主甲  [房主]"}, {"UID"}, 2},
      {"the member's own ready seat",
       {{"owner", 5}, {"seats", {nullptr, {{"user_id", me}, {"uid", "U1"}, {"username", "ann"}, {"ready", true}}}}},
       {"取 消 准 备", "★ ann  [你 · 已准备]", "UID U1  ·  已准备"}, {"移出"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.room = c.room;
    ui._rebuild();
    for (const std::string& text : c.shown) EXPECT_TRUE(shows(ui, text)) << text;
    for (const std::string& text : c.absent) {
      // Labels are compared by their beginning, so "UID" also rules out a line such as "UID U1".
      EXPECT_TRUE(all_of<Label>(ui, [&](Label& l) { return l.text().rfind(text, 0) == 0; }).empty() &&
                  buttons(ui, text).empty())
          << text;
    }
    EXPECT_EQ(buttons(ui, "坐到此处").size(), c.free_seats);
  }
  // A record without a code copies an empty text.
  set_clipboard_text("stale");
  ASSERT_TRUE(click(ui, "复制房间码"));
  EXPECT_EQ(clipboard_text(), "");
}

}  // namespace
}  // namespace quarn::testing_online
