// Two clients play a quick match through the test server: the queue fills with one computer seat,
// the draft seats both, and each client runs its own battle in lockstep over the real sockets.

#include <map>

#include "online_match_fixture.h"
#include "support/lockstep_battle.h"

namespace quarn::testing_online {
namespace {

// The packaged manhattan map, loaded once; each battle builds its own grids over it.
const MapData& manhattan() {
  static const std::unique_ptr<MapData> map = [] {
    auto loaded = std::make_unique<MapData>();
    EXPECT_TRUE(loaded->load_all("manhattan")) << "no packaged manhattan map";
    return loaded;
  }();
  return *map;
}

using Battle = testing_net::LockstepBattle;

class OnlineLockstepTest : public OnlineMatchTest {
 protected:
  // Two players queue, the fill adds a computer, and the draft seats them: each gets its match.
  void match_two() {
    OnlineUi& ann = player("ann", "match");
    OnlineUi& bob = player("bob", "match");
    ASSERT_TRUE(click(ann, "开  始  匹  配"));
    ASSERT_TRUE(click(bob, "开  始  匹  配"));
    ASSERT_TRUE(step_until([&] { return handed_.size() == 2; }));
    nets_ = {ann.net, bob.net};
    // handed_ is in arrival order; match each record to its client by the seat it names.
    for (const Json& match : handed_) {
      const Json& seat = match["seats"][match["you_seat"].get<std::size_t>()];
      Net* owner = seat["name"] == ann.net->user.display_name() ? ann.net : bob.net;
      std::string error;
      ASSERT_TRUE(battles_.emplace_back(std::make_unique<Battle>())->begin(*owner, match, manhattan(), 30.5, &error))
          << error;
    }
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      tree_->step(0.05);
      for (auto& battle : battles_) battle->frame(0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<Net*> nets_;
  std::vector<std::unique_ptr<Battle>> battles_;
};

TEST_F(OnlineLockstepTest, BothBattlesStayEqualTickByTickAndTheAgreedResultMovesRatings) {
  match_two();
  ASSERT_EQ(battles_.size(), 2u);
  Battle& a = *battles_[0];
  Battle& b = *battles_[1];
  ASSERT_NE(a.game.online_seat, b.game.online_seat);

  // Orders from both players, a few ticks apart.
  ASSERT_TRUE(step_until([&] {
    for (auto& battle : battles_) battle->frame(0.02);
    return a.game.online_tick >= 10 && b.game.online_tick >= 10;
  }));
  a.advance_own_units(manhattan().center.x, manhattan().center.z);
  frames(3);
  b.advance_own_units(manhattan().center.x, manhattan().center.z);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((!a.game.ended || !b.game.ended) && std::chrono::steady_clock::now() < end) frames(10);
  ASSERT_TRUE(a.game.ended && b.game.ended) << a.game.online_tick << " " << b.game.online_tick;
  // Each client keeps the digest of the last tick of each of its frames, and the two catch up on
  // different frames: compare the ticks both kept, then the end.
  EXPECT_EQ(a.game.online_tick, b.game.online_tick);
  EXPECT_EQ(a.game.state_hash(), b.game.state_hash());
  std::size_t compared = 0;
  for (const auto& [tick, hash] : a.hashes) {
    const auto other = b.hashes.find(tick);
    if (other == b.hashes.end()) continue;
    ++compared;
    EXPECT_EQ(hash, other->second) << "tick " << tick;
  }
  EXPECT_GE(compared, 150u) << "of " << a.game.online_tick << " ticks";
  EXPECT_EQ(a.game.online_winner_team, b.game.online_winner_team);
  EXPECT_TRUE(a.reported && b.reported);

  // Each client reported once (the reports may still be on their way); the agreed result moves both ratings.
  ASSERT_TRUE(step_until([&] { return !sent_by("ann", "match:end").empty() && !sent_by("bob", "match:end").empty(); }));
  frames(5);
  EXPECT_EQ(sent_by("ann", "match:end").size(), 1u);
  EXPECT_EQ(sent_by("bob", "match:end").size(), 1u);
  ASSERT_TRUE(wait_for_server([&] { return server_.rating_of("ann") != 1000 && server_.rating_of("bob") != 1000; }));
  const ApiResult board = await(nets_[0]->get_leaderboard());
  ASSERT_TRUE(board.ok);
  for (const Json& row : (*board.data)["users"]) {
    EXPECT_EQ(row["rating"], *server_.rating_of(row["username"].get<std::string>())) << row.dump();
  }
}

TEST_F(OnlineLockstepTest, APlayerWhoLeavesAbortsTheOtherBattleWhichReportsNothing) {
  match_two();
  ASSERT_EQ(battles_.size(), 2u);
  Battle& a = *battles_[0];
  Battle& b = *battles_[1];
  frames(20);
  a.net->ws_send({{"t", "match:leave"}});
  ASSERT_TRUE(step_until([&] {
    b.frame(0.02);
    return b.game.ended;
  }));
  EXPECT_TRUE(b.game.online_aborted);
  EXPECT_EQ(b.game.result_text.rfind("对局中断 · ", 0), 0u) << b.game.result_text;
  frames(5);
  EXPECT_FALSE(b.reported);
  EXPECT_TRUE(sent_by("ann", "match:end").empty());
  EXPECT_TRUE(sent_by("bob", "match:end").empty());
  EXPECT_EQ(server_.rating_of("ann"), 1000);
}

}  // namespace
}  // namespace quarn::testing_online
