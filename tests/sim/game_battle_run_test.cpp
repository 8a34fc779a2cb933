/*
 * Plays the same five-minute battle twice in step, on packaged map data and from one seed, and
 * compares state hashes along the way to show that the simulation is deterministic. It then checks
 * that the battle was a real one, with shots, hits and deaths.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "support/legacy_battle.h"
#include "temp_user_dir.h"

namespace quarn {
namespace {

using testing_battle::LegacyField;
using testing_battle::start_advancing_battle;

class GameBattleRunTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    // Skipping here also keeps the test body from running, which matters because field_ is still
    // null.
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
    field_ = std::make_unique<LegacyField>();
    ASSERT_TRUE(field_->loaded) << field_->loaded.error;
  }
  std::unique_ptr<LegacyField> field_;
};

// Matching hashes cannot rule out a NaN or infinity that both runs share, so the values are
// checked directly.
bool all_finite(const Game& game) {
  for (const Unit& u : game.units) {
    for (double v : {u.x, u.z, u.y, u.facing, u.hp, u.suppress, u.cd, u.rounds, u.rounds2}) {
      if (!std::isfinite(v)) return false;
    }
  }
  return true;
}

TEST_F(GameBattleRunTest, FiveMinutesOfAdvancingForcesFightAndRepeatExactly) {
  Game first;
  Game second;
  start_advancing_battle(first, *field_, 20261215);
  start_advancing_battle(second, *field_, 20261215);
  ASSERT_EQ(first.state_hash(), second.state_hash());
  // 6000 steps of 0.05 s make 300 s. Comparing every 500 steps narrows a divergence down to a 25 s
  // stretch.
  for (int step = 0; step < 6000; ++step) {
    first.tick(0.05);
    second.tick(0.05);
    if (step % 500 == 0) {
      ASSERT_EQ(first.state_hash(), second.state_hash()) << step;
    }
  }
  EXPECT_EQ(first.state_hash(), second.state_hash());
  EXPECT_TRUE(all_finite(first));
  int dead = 0;
  for (const Unit& u : first.units) dead += u.dead ? 1 : 0;
  EXPECT_GT(first.stat_shots, 0);
  EXPECT_GT(first.stat_hits, 0);
  EXPECT_GT(dead, 0);
}

}  // namespace
}  // namespace quarn
