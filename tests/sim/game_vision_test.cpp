/*
 * Checks which units the player's side can see, by range, garrison, smoke, buildings and memory.
 * The fixture empties the match, so the units a test puts down are the only ones. Vision runs in
 * passes that set spotted on units; is_visible_to_player then combines that flag with reveal, side
 * and riding.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"

namespace quarn {
namespace {

using testing_grids::Box;

class GameVisionTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
  }
  // Tests keep these references while putting down more units, so they rely on game.units not
  // moving its elements as it grows.
  Unit& put(const char* id, double x, double z, int team) {
    Unit* unit = game.spawn_unit(id, x, z, team, 0.0);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
  // 0.2 s is a full interval, so one call runs one pass. It does not advance game.clock.
  void pass() { game._tick_vision(0.2); }
};

TEST_F(GameVisionTest, SightRangeGarrisonFactorAndMemory) {
  put("us_inf", 1000, 1000, 0);
  // 900 m is inside the 1000 m sight range, while the next unit at 1200 m is outside.
  Unit& near = put("ru_inf", 1000, 1900, 1);
  Unit& far = put("ru_inf", 2200, 1000, 1);
  Unit& hidden = put("ru_inf", 1000, 500, 1);
  hidden.garrison = Garrison{nullptr, 1};  // 500 m: beyond 0.45 x 1000 m
  Unit& close_hidden = put("ru_inf", 600, 1000, 1);
  close_hidden.garrison = Garrison{nullptr, 1};  // 400 m: within 450 m
  pass();
  EXPECT_TRUE(near.spotted);
  EXPECT_FALSE(far.spotted);
  EXPECT_FALSE(hidden.spotted);
  EXPECT_TRUE(close_hidden.spotted);
  EXPECT_TRUE(game.is_visible_to_player(&near));
  EXPECT_FALSE(game.is_visible_to_player(&far));

  near.z = 3000;  // out of sight: remembered for 1.5 s
  for (int i = 0; i < 7; ++i) {
    // Memory is measured on game.clock, so the test moves it by hand before each pass.
    game.clock += 0.2;
    pass();
  }
  EXPECT_TRUE(near.spotted);  // 1.4 s
  game.clock += 0.2;
  pass();
  EXPECT_FALSE(near.spotted);  // 1.6 s
}

TEST_F(GameVisionTest, PassesComeEveryFifthOfASecond) {
  put("us_inf", 1000, 1000, 0);
  Unit& enemy = put("ru_inf", 1000, 1500, 1);
  game._tick_vision(0.1);
  EXPECT_FALSE(enemy.spotted);
  game._tick_vision(0.1);
  EXPECT_TRUE(enemy.spotted);
}

TEST_F(GameVisionTest, SmokeBlocksOnlyOverTheMidpoint) {
  struct Case {
    double cx, cz;
    bool clear;
  };
  // A 200 m line from (1000, 1000) to (1000, 1200) and a 380 m cloud.
  for (const Case c : {Case{1000, 1100, false}, Case{1000, 1500, true}, Case{1000, 1479, false}}) {
    game.smoke_clouds = {{c.cx, c.cz, 380, 18, 18}};
    EXPECT_EQ(game._los_clear(1000, 1000, 1000, 1200), c.clear) << c.cz;
  }
  game.smoke_clouds = {{1000, 1100, 380, 0, 18}};  // spent
  EXPECT_TRUE(game._los_clear(1000, 1000, 1000, 1200));
}

TEST_F(GameVisionTest, BuildingsBlockSight) {
  // The first line runs along x = 240 into the box. The second passes z = 240 at x = 170, well to
  // the side. Both targets are within sight range.
  use_grid({Box{240, 240, 40, 40, 0, 20}});
  put("us_inf", 240, 100, 0);
  Unit& behind = put("ru_inf", 240, 380, 1);
  Unit& beside = put("ru_inf", 100, 380, 1);
  pass();
  EXPECT_FALSE(behind.spotted);
  EXPECT_TRUE(beside.spotted);
}

TEST_F(GameVisionTest, RevealedAndOwnSideUnitsAreShownPassengersNever) {
  Unit& own = put("us_inf", 1000, 1000, 0);
  Unit& marked = put("ru_inf", 9000, 9000, 1);
  // The unit is over 11 km away, so it is shown by the reveal alone and spotted stays false.
  marked.revealed = 20;
  Unit& rider = put("us_inf", 1000, 1000, 0);
  rider.riding = &own;
  pass();
  EXPECT_FALSE(marked.spotted);
  EXPECT_TRUE(game.is_visible_to_player(&marked));
  EXPECT_TRUE(game.is_visible_to_player(&own));
  EXPECT_FALSE(game.is_visible_to_player(&rider));
  EXPECT_FALSE(game.is_visible_to_player(nullptr));
}

}  // namespace
}  // namespace quarn
