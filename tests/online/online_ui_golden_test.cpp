// Golden images of the online overlay at 1280 x 720: the login card, the lobby with its social panel
// on the friends tab, the seat draft on the player's turn and the room of an owner with two seats
// taken. The pictures are left in the build folder for a person to look at.

#include "online_ui_fixture.h"
#include "platform/os.h"
#include "support/golden_image.h"

namespace quarn::testing_online {
namespace {

// The reference pictures are kept with the sources, while OUT_DIR is set by the build.
const std::filesystem::path GOLDEN_DIR = std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "tests/online/golden";
const std::filesystem::path OUT_DIR = QUARN_TEST_OUTPUT_DIR;

// Both helpers leave the server out: the tests write the client's and the overlay's state
// directly, so a picture depends on the values set here and not on replies or their timing.
class OnlineUiGolden : public OnlineUiTest {
 protected:
  // A client that talks to no server, with a fixed address for the login card's last line.
  OnlineUi& offline_overlay() {
    NetSettings s = settings("golden");
    // The card prints the server's address, so the test server's own address must not get into the
    // picture.
    s.base_url = "https://game.example.cn";
    Net& net = add_client(s);
    tree_->step(0.0);
    return overlay(net);
  }
  // Signed in as 安娜 (user 1) without a server.
  OnlineUi& signed_in_overlay() {
    OnlineUi& ui = offline_overlay();
    // The session is written by hand instead of logging in. Id 1 matters: the draft below names
    // user 1 as the one to pick, and the room names user 1 as its owner.
    ui.net->user = UserProfile(Json{{"id", 1}, {"uid", "100001"}, {"username", "ann"}, {"display_name", "安娜"}});
    ui.net->logged_in = true;
    ui.show();
    return ui;
  }
  // Empty when no picture could be made, so each test asserts on it before dereferencing.
  std::optional<RgbaImage> picture() { return testing_ui::screen_picture(*tree_->root()); }
};

// Without offscreen GL there is nothing to draw with, so this test and the others here are
// skipped, not failed.
TEST_F(OnlineUiGolden, LoginCard) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  OnlineUi& ui = offline_overlay();
  ui.open("");
  ui.fields["enter_acc"] = "commander_7";
  ui.fields["enter_pw"] = "secret1";
  // The fields were set behind the controls' back; the rebuild makes the controls anew from them.
  ui._rebuild();
  auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "login_card.png", OUT_DIR, "login_card"));
}

TEST_F(OnlineUiGolden, LobbyWithSocialPanel) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  OnlineUi& ui = offline_overlay();
  // The record adds up: 15 wins and 9 losses make 24 games.
  ui.net->user = UserProfile(Json{{"id", 1},
                                  {"uid", "100001"},
                                  {"username", "ann"},
                                  {"display_name", "安娜"},
                                  {"rating", 1132},
                                  {"games", 24},
                                  {"wins", 15},
                                  {"losses", 9},
                                  {"level", 4},
                                  {"email", "ann@example.cn"},
                                  {"email_verified", true}});
  ui.net->logged_in = true;
  ui.show();
  ui.mode = OverlayMode::lobby;
  // Unread marks are keyed by uid, not by user id: 100003 is Chen in the friend list below, so the
  // two unread messages belong to his row.
  ui.dm_unread["100003"] = 2;
  ui.invites_inbox.push_back({{"code", "K7Q2PX"}, {"map", "tokyo"}, {"from", {{"display_name", "鲍勃"}}}});
  // No reply arrives in this test, so the flag that the list is loaded is set along with the
  // lists.
  ui.friends_loaded = true;
  // The outer id is that of the friendship, the inner one that of the user: friendship 1 holds
  // user 2. Chen has no "online" key, which covers the row of a friend not marked as online.
  ui.friends_data["friends"] = Json::array({{{"id", 1}, {"user", {{"id", 2}, {"uid", "100002"}, {"display_name", "鲍勃"},
                                                                    {"rating", 1210}, {"online", true}}}},
                                            {{"id", 2}, {"user", {{"id", 3}, {"uid", "100003"}, {"display_name", "Chen"},
                                                                    {"rating", 990}}}}});
  ui.friends_data["incoming"] = Json::array({{{"id", 3}, {"user", {{"id", 4}, {"uid", "100004"}, {"display_name", "Dana"}}}}});
  ui.world_unread = 3;
  ui._rebuild();
  // A step of zero seconds runs one frame before the picture without advancing the tree's time.
  tree_->step(0.0);
  auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "lobby_social.png", OUT_DIR, "lobby_social"));
}

TEST_F(OnlineUiGolden, DraftOnThePlayersTurn) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  OnlineUi& ui = signed_in_overlay();
  // Both times in the message derive from this one reading in milliseconds: the deadline is 12000
  // ms after server_time, so 12 seconds are left whatever the clock says. Fixed timestamps would
  // drift away from the clock.
  const auto now = static_cast<double>(unix_time_msec());
  // Emitted on the client's own signal, so the overlay handles it like a message from the socket.
  // Seats count from 0: the pick "seat": 2 is the third entry of "seats", and the two nulls before
  // it are free.
  ui.net->ws_message.emit({{"t", "draft_state"},
                           {"draft",
                            {{"map", "manhattan"},
                             {"server_time", now},
                             {"pick_deadline", now + 12000.0},
                             {"pick_user_id", 1},
                             {"order", Json::array({{{"user_id", 2}, {"name", "鲍勃"}, {"state", "picked"}, {"seat", 2}},
                                                    {{"user_id", 1}, {"name", "安娜"}, {"state", "picking"}}})},
                             {"seats", Json::array({nullptr, nullptr, {{"user_id", 2}, {"name", "鲍勃"}}})}}}});
  ui._rebuild();
  tree_->step(0.0);
  auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "draft_turn.png", OUT_DIR, "draft_turn"));
}

TEST_F(OnlineUiGolden, RoomOfAnOwnerWithTwoSeatsTaken) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  OnlineUi& ui = signed_in_overlay();
  ui.friends_data["friends"] = Json::array(
      {{{"id", 1}, {"user", {{"id", 2}, {"uid", "100002"}, {"display_name", "鲍勃"}, {"online", true}}}},
       {{"id", 2}, {"user", {{"id", 3}, {"uid", "100003"}, {"display_name", "Chen"}}}}});
  ui.mode = OverlayMode::room;
  // The three kinds of seat in one picture: the owner without a "ready" key, a free seat as null,
  // and another player who is ready.
  ui.room = {{"code", "K7Q2PX"},
             {"owner", 1},
             {"map", "tokyo"},
             {"seats", Json::array({{{"user_id", 1}, {"uid", "100001"}, {"display_name", "安娜"}},
                                    nullptr,
                                    {{"user_id", 2}, {"uid", "100002"}, {"display_name", "鲍勃"}, {"ready", true}}})}};
  ui._rebuild();
  tree_->step(0.0);
  auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "room_owner.png", OUT_DIR, "room_owner"));
}

}  // namespace
}  // namespace quarn::testing_online
