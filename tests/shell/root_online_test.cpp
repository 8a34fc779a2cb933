/*
 * Takes the shell's root through online matches as a client sees them: beginning one, refusing
 * one, receiving frames, ending and returning to the menu. Match records and server messages are
 * handed in through the fixture, and the tests read the root, its running game, the texts given to
 * the faked screens and the messages recorded by the fake network. The root is replaced on a
 * reload or a change of map, while the network object and the root's statics live on, so a match
 * that needs another map has to cross that gap. Time passes only through step(), at sixty frames a
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "online_root_fixture.h"
#include "shell/notice_dialog.h"
#include "sim/game.h"

namespace quarn {
namespace {

using OnlineRootTest = OnlineRootFixture;

// Team numbers index the list of sides: the local team is 1, so the side is the second entry,
// "ru".
TEST_F(OnlineRootTest, AMatchOnThisMapBeginsAtOnceWithTheSeatsTeamAndSides) {
  // A value other than zero, so that the game's offset can only have come from the network object.
  net_->clock_offset_ms = 1234.0;
  // Set beforehand to show that beginning a match takes it down; otherwise the next reload could
  // open the lobby unasked.
  net_->auto_reopen_online = true;
  begin();
  const Game& game = *root().game;
  EXPECT_TRUE(game.online);
  EXPECT_EQ(game.online_match_id, "42");
  EXPECT_EQ(game.net, net_);
  EXPECT_EQ(game.online_clock_offset, 1234.0);
  EXPECT_EQ(game.local_team, 1);
  EXPECT_EQ(root().current_side, "ru");
  EXPECT_EQ(root().match_team_sides, (std::vector<std::string>{"us", "ru"}));
  EXPECT_TRUE(root().world_match_mode);
  EXPECT_FALSE(root().menu_active);
  EXPECT_FALSE(net_->auto_reopen_online);
  EXPECT_EQ(root().online_rating_before, 980);
  ASSERT_EQ(screens_.retitles.size(), 1u);
  EXPECT_EQ(screens_.retitles[0], (std::pair<std::string, std::string>{"再来一局", "返回联机大厅"}));
  EXPECT_TRUE(status_shown());
  EXPECT_EQ(status_text(), "联机对局 · 载入中…");
}

// The record waits in the statics while the scene is rebuilt for the new map, and the new root
// takes it up once its boot has finished. The pending record must be gone by then, or a later
// reload would begin the same match again.
TEST_F(OnlineRootTest, AMatchOnAnotherMapBeginsAfterThatMapsLoadingScreenAndBeforeAnyNotice) {
  net_->asked.clear();
  root().start_online_match(match_record("tokyo"));
  step();
  EXPECT_FALSE(root().online_active);  // the new root
  EXPECT_EQ(root().map_choice, "tokyo");
  ASSERT_TRUE(finish_boot());
  step();
  EXPECT_TRUE(root().online_active);
  EXPECT_EQ(root().game->online_match_id, "42");
  EXPECT_FALSE(Root::statics().pending_online_match);
  // A change of map shows the loading screen of the new map but does not play the splash again.
  EXPECT_EQ(std::count(log_.calls.begin(), log_.calls.end(), "splash start"), 0);
  EXPECT_NE(std::find(log_.calls.begin(), log_.calls.end(), "loading 东京新宿"), log_.calls.end());
  // The match comes ahead of the new root's notice check, which therefore sends no request.
  EXPECT_TRUE(net_->asked.empty());
  EXPECT_EQ(setting_text(read_settings(), "map_id"), "tokyo");
}

// A map this client lacks would start another battle than the other players': the match is left.
TEST_F(OnlineRootTest, AMatchOnAMapThatIsNotHereIsLeftWithANotice) {
  // Unknown names are refused, and so are "legacy", which hosted runs do use as a map, and a name
  // shaped like a path.
  for (const char* map : {"legacy", "moon", "sanfrancisco", "../manhattan"}) {
    SCOPED_TRACE(map);
    // The same root afterwards shows that the refusal comes before any reload.
    Root* before = &root();
    net_->sent.clear();
    root().start_online_match(match_record(map));
    step();
    EXPECT_EQ(&root(), before);
    EXPECT_FALSE(root().online_active);
    EXPECT_FALSE(Root::statics().pending_online_match);
    // A refused match must not change the map the player has chosen.
    EXPECT_FALSE(setting_text(read_settings(), "map_id").has_value());
    EXPECT_EQ(net_->sent_of("match:leave").size(), 1u);
    EXPECT_NE(root().notice_overlay, nullptr);
  }
}

// What this client cannot play is left the same way: with "match:leave", a notice and no battle.
TEST_F(OnlineRootTest, ARecordThisClientCannotPlayIsLeftWithANotice) {
  struct Case {
    const char* name;
    const char* key;
    Json value;
  };
  const std::vector<Case> cases = {
      {"a tick too short", "tick_ms", 2},
      {"another team side", "team_sides", {"us", "cn"}},
      {"a team side that is no text", "team_sides", {"us", 1}},
      {"a seat of its own that is not there", "you_seat", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json record = match_record();
    // Only one key of an otherwise playable record is replaced, so that key alone can cause the
    // refusal.
    record[c.key] = c.value;
    net_->sent.clear();
    root().start_online_match(record);
    step();
    EXPECT_FALSE(root().online_active);
    // The game that was there before is still there and still offline; the record must be checked
    // before any of it reaches the battle.
    EXPECT_FALSE(root().game->online);
    EXPECT_EQ(net_->sent_of("match:leave").size(), 1u);
    EXPECT_NE(root().notice_overlay, nullptr);
  }
}

// The match id may come as text or as a number, 42 and "42" being the same match. A message with
// another id or with none is dropped.
TEST_F(OnlineRootTest, FramesReachTheBattleOnlyForItsMatch) {
  struct Case {
    const char* name;
    Json match;
    bool begun;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"its id as text", "42", true, true},
      {"its id as a number", 42, true, true},
      {"another match", "43", true, false},
      {"no match id", nullptr, true, false},
      {"before the match began here", "42", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.begun && !root().online_active) begin();
    if (!c.begun) {
      // Only the flag is lowered; the game keeps its id from the earlier cases. The id in the
      // message would still fit, so it is the flag that must turn the frames away.
      root().online_active = false;
    }
    Json message{{"t", "frames"}, {"tick", 9}, {"frames", Json::array({Json::array()})}};
    // A null in the table means that the key is left out of the message, not that a null is sent.
    if (!c.match.is_null()) message["match"] = c.match;
    // Each case uses tick 9, so frames kept from the case before would count as taken.
    root().game->online_frames_in.clear();
    emit(message);
    EXPECT_EQ(root().game->online_frames_in.count(9), c.taken ? 1u : 0u);
  }
}

// A lost peer with a winner ends as a normal result; without one the match counts as aborted and
// the winner is -1. The local team is 1, so winner 1 reads as a victory and winner 0 as a defeat.
// An empty server message is replaced by a default text, and any other is shown as it came.
TEST_F(OnlineRootTest, AnEndDecidedByTheServerEndsTheBattleAndIsNeverReported) {
  struct Case {
    const char* name;
    Json message;
    bool aborted;
    int winner;
    std::string result_text;
  };
  const std::vector<Case> cases = {
      {"peer lost with a winner", {{"t", "match_peer_lost"}, {"message", "对手掉线"}, {"winner_team", 1}}, false, 1,
       "胜利 · 对手掉线"},
      {"peer lost without a winner", {{"t", "match_peer_lost"}, {"message", ""}}, true, -1, "对局中断 · 对手已离开对局"},
      {"peer lost with its own words", {{"t", "match_peer_lost"}, {"message", "<b>掉线</b>"}}, true, -1,
       "对局中断 · <b>掉线</b>"},
      {"match over", {{"t", "match_over"}, {"winner_team", 0}}, false, 0, "战败 · 对局结束"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a battle that has not ended, so the scene is reloaded before the next match
    // begins.
    root().return_to_menu();
    step(2);
    net_->sent.clear();
    net_->sends_frames = true;  // the battle waits for frames and cannot end by itself
    begin();
    step(3);
    Json message = c.message;
    message["match"] = "42";
    emit(message);
    const Game& game = *root().game;
    EXPECT_TRUE(game.ended);
    EXPECT_EQ(game.online_aborted, c.aborted);
    EXPECT_EQ(game.online_winner_team, c.winner);
    EXPECT_EQ(game.result_text, c.result_text);
    EXPECT_FALSE(status_shown());
    // Two seconds of frames give a late report time to appear. The server already knows this
    // result, so none may be sent.
    step(120);
    EXPECT_TRUE(net_->sent_of("match:end").empty());
    // A second end message changes nothing.
    emit({{"t", "match_over"}, {"match", "42"}, {"winner_team", 1}});
    EXPECT_EQ(root().game->result_text, c.result_text);
  }
}

// On the fixture city the defenders hold nothing, so the battle ends at its first tick.
TEST_F(OnlineRootTest, AnEndReachedInTheBattleIsReportedOnceWithItsLength) {
  begin();
  // Far more frames than the battle needs, so that a report repeated on every frame after the end
  // would show up in the count.
  step(200);
  const Game& game = *root().game;
  ASSERT_TRUE(game.ended);
  const std::vector<Json> reports = net_->sent_of("match:end");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["match"], "42");
  EXPECT_EQ(reports[0]["winner_team"], game.online_winner_team);
  // Makes sure the comparison of lengths below is not between two zeros.
  EXPECT_GT(game.elapsed, 0.0);
  EXPECT_DOUBLE_EQ(reports[0]["duration_s"].get<double>(), game.elapsed);
}

// The brackets hold the new rating minus the one noted when the match began, with a sign even for
// no change: 968 - 980 gives -12, 995 - 980 gives +15 and 980 - 980 gives +0.
TEST_F(OnlineRootTest, TheRatingLineFollowsNineTenthsOfASecondAfterTheEnd) {
  struct Case {
    int rating;
    std::string brackets;
  };
  for (const Case& c : {Case{968, "-12"}, Case{995, "+15"}, Case{980, "+0"}}) {
    SCOPED_TRACE(c.rating);
    root().return_to_menu();
    step(2);
    // Must be set before begin(), which notes the rating to compare with.
    net_->user = UserProfile(Json{{"rating", 980}, {"wins", 3}, {"losses", 2}});
    screens_.end_detail.clear();
    begin();
    emit({{"t", "match_over"}, {"match", "42"}, {"winner_team", 1}});
    step(50);  // 0.83 s
    EXPECT_FALSE(net_->is_open("me"));
    // Brings the count to 56 frames or 0.93 s, just past the delay of 0.9 s, so the profile
    // request is open by now.
    step(6);
    ASSERT_TRUE(net_->answer("me", FakeNet::ok({{"user", {{"rating", c.rating}, {"wins", 4}, {"losses", 2}}}})));
    step();
    EXPECT_EQ(screens_.end_detail,
              root().game->result_text + "\n当前积分 " + std::to_string(c.rating) + "（" + c.brackets + "） · 总战绩 4 胜 2 负");
  }
}

// The request outlives the root that made it, since the network object survives the reload. The
// answer is still delivered, but it must not write to the end screen of a scene that is gone.
TEST_F(OnlineRootTest, ARatingAnswerAfterAReloadIsDropped) {
  begin();
  emit({{"t", "match_over"}, {"match", "42"}, {"winner_team", 1}});
  // One second, long enough for the delayed profile request to have been made.
  step(60);
  ASSERT_TRUE(net_->is_open("me"));
  root().return_to_menu();
  step();
  EXPECT_TRUE(net_->answer("me", FakeNet::ok({{"user", {{"rating", 1}}}})));
  step();
  EXPECT_TRUE(screens_.end_detail.empty());
}

TEST_F(OnlineRootTest, TheStatusStripTellsEachStateAndIsWrittenOnlyOnAChange) {
  net_->sends_frames = true;
  Json record = match_record();
  record["start_at"] = 4.0e15;  // far ahead of the server clock
  begin(record);
  step();
  EXPECT_EQ(status_text(), "联机对局 · 席位 2/2 · 守方 · 帧 0 · 即将开始…");
  // The counter rises only when the text is written. Twenty frames with the same text must leave
  // it as it is.
  const int writes = root().online_status_writes;
  step(20);
  EXPECT_EQ(root().online_status_writes, writes);

  // A start time in the past lets the battle start on the next step, and the starting note leaves
  // the strip.
  root().game->online_start_at = 0.0;
  step();
  EXPECT_TRUE(root().game->online_started);
  EXPECT_EQ(status_text(), "联机对局 · 席位 2/2 · 守方 · 帧 0");

  step(60);  // no frames from the server for more than 0.6 s
  EXPECT_EQ(status_text(), "联机对局 · 席位 2/2 · 守方 · 帧 0 · 等待其他玩家…");
  // The peer message is added after the waiting note, so both can stand at once.
  root().online_peer_msg = "对手网络不稳定";
  step();
  EXPECT_EQ(status_text(), "联机对局 · 席位 2/2 · 守方 · 帧 0 · 等待其他玩家… · 对手网络不稳定");

  root().game->online_abort("test");
  step();
  EXPECT_FALSE(status_shown());
}

TEST_F(OnlineRootTest, TheLobbyOpensOverTheMenuClosesBackToItAndIsIgnoredDuringAMatch) {
  // Any screen but "main", so that the check after closing proves the menu was put back to its
  // first page.
  screens_.menu_screen = "settings";
  root().open_online_lobby("match");
  ASSERT_NE(root().online_ui, nullptr);
  EXPECT_EQ(lobby_opens_, (std::vector<std::string>{"match"}));
  EXPECT_TRUE(root().online_ui->visible());
  EXPECT_FALSE(root().menu->visible());
  // The menu is hidden but still counts as active while the lobby lies over it; only a match ends
  // that state.
  EXPECT_TRUE(root().menu_active);
  root().online_ui->closed.emit();
  EXPECT_TRUE(root().menu->visible());
  EXPECT_EQ(screens_.menu_screen, "main");

  begin();
  EXPECT_FALSE(root().online_ui->visible());
  // The count of openings stays at one, which shows that the call did not reach the lobby during
  // the match.
  root().open_online_lobby("");
  EXPECT_EQ(lobby_opens_.size(), 1u);
  EXPECT_FALSE(root().menu_active);
}

// The list of sent messages is not cleared after begin(), so the count of one also shows that
// beginning a match sends no leave.
TEST_F(OnlineRootTest, LeavingARunningMatchTellsTheServerAndReopensTheLobbyAfterTheReload) {
  begin();
  root().return_to_menu();
  step();
  EXPECT_EQ(net_->sent_of("match:leave").size(), 1u);
  EXPECT_FALSE(root().online_active);
  EXPECT_FALSE(net_->auto_reopen_online);  // taken by the new root's next action
}

}  // namespace
}  // namespace quarn
