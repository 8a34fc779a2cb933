/*
 * Checks what spawn_unit gives a new unit (nid, weapons, rounds, aim and position) and how
 * _safe_spawn searches for dry, reachable ground. The first fixture sets up a battle without
 * adding a grid, which is enough for equipment; the second puts in a solid block so that placement
 * has something to avoid. Several tests compare generator state as well as results, because an
 * extra random draw would change everything drawn after it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace quarn {
namespace {

class GameSpawnTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    ASSERT_TRUE(game.setup_match(51, "us"));
  }
};

TEST_F(GameSpawnTest, UnknownTypeWarnsAndMakesNothing) {
  // A failed spawn must not use up a nid, since the later units would then be numbered
  // differently.
  const int next = game._next_nid;
  const std::size_t count = game.units.size();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(game.spawn_unit("us_nothing", 100, 100, 0), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("unknown unit type: us_nothing"), std::string::npos);
  EXPECT_EQ(game._next_nid, next);
  EXPECT_EQ(game.units.size(), count);
}

TEST_F(GameSpawnTest, CardRoundsAreClampedAndItsAmmunitionWins) {
  struct Case {
    int card_rounds;
    const char* card_ammo;
    double rounds;
    const char* ammo;
  };
  // Rounds from a card are held within 1 to 60 for this tank: 200 becomes 60, 0 becomes 1 and 12
  // stays. An empty card ammunition leaves the weapon's default, AP.
  const Case cases[] = {{200, "", 60, "AP"}, {0, "", 1, "AP"}, {12, "HE", 12, "HE"}};
  for (const Case& c : cases) {
    DeckCard card{"us_tank", 1, c.card_ammo, c.card_rounds};
    Unit* unit = game.spawn_unit("us_tank", 100, 100, 0, 0, &card);
    ASSERT_NE(unit, nullptr);
    EXPECT_DOUBLE_EQ(unit->rounds_max, c.rounds) << c.card_rounds;
    EXPECT_DOUBLE_EQ(unit->rounds, c.rounds);
    EXPECT_EQ(unit->wpn->ammo, c.ammo);
  }
  Unit* plain = game.spawn_unit("us_tank", 100, 100, 0);
  EXPECT_DOUBLE_EQ(plain->rounds_max, 30);  // the cannon's default
}

TEST_F(GameSpawnTest, WeaponsAreOwnCopiesWithDefaultAmmunition) {
  Unit* first = game.spawn_unit("us_inf", 100, 100, 0);
  Unit* second = game.spawn_unit("us_inf", 120, 100, 0);
  Unit* he_tank = game.spawn_unit("us_tank2", 140, 100, 2);
  Unit* unarmed = game.spawn_unit("us_truck", 160, 100, 0);
  ASSERT_TRUE(first && second && he_tank && unarmed);
  EXPECT_EQ(first->wpn->ammo, "FRAG");
  EXPECT_EQ(first->wpn2->ammo, "ATGM");
  EXPECT_DOUBLE_EQ(first->rounds_max, 60);
  EXPECT_DOUBLE_EQ(first->rounds2_max, 4);  // an anti-tank secondary
  EXPECT_EQ(he_tank->wpn->ammo, "HE");      // the roster's own choice stays
  // Writing to one unit's weapon must touch neither the next unit's weapon nor the roster entry,
  // whose ammunition stays unset.
  first->wpn->ammo = "AP";
  EXPECT_EQ(second->wpn->ammo, "FRAG");
  EXPECT_FALSE(map.unit_type("us_inf")->wpn->ammo);
  Unit* tank = game.spawn_unit("us_tank", 180, 100, 0);
  EXPECT_DOUBLE_EQ(tank->rounds2_max, 60);  // any other secondary
  EXPECT_DOUBLE_EQ(tank->rounds2, 60);
  EXPECT_FALSE(unarmed->wpn);
  EXPECT_DOUBLE_EQ(unarmed->rounds_max, 0);
  EXPECT_DOUBLE_EQ(unarmed->hp, 100);
}

TEST_F(GameSpawnTest, ComputerTeamsAimByDifficulty) {
  // Team 0 is the player's and aims at full value; the computer teams 1 and 2 get the factor 0.95
  // of normal difficulty.
  EXPECT_DOUBLE_EQ(game.spawn_unit("us_tank", 100, 100, 0)->aim_mul, 1.0);
  EXPECT_DOUBLE_EQ(game.spawn_unit("ru_tank", 100, 100, 1)->aim_mul, 0.95);
  EXPECT_DOUBLE_EQ(game.spawn_unit("us_tank", 100, 100, 2)->aim_mul, 0.95);
}

class GameSpawnGridTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    use_grid({testing_grids::cells_box(10, 10, 14, 14)});  // a solid block
    ASSERT_TRUE(game.setup_match(61, "us"));
  }
};

TEST_F(GameSpawnGridTest, GroundUnitsArePushedOutOfBuildingsFliersAreNot) {
  Unit* tank = game.spawn_unit("us_tank", 150, 150, 0);
  Unit* heli = game.spawn_unit("us_heli", 150, 150, 0);
  ASSERT_TRUE(tank && heli);
  const CoverBuilding* block = grid.find(150, 150);
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->contains(tank->x, tank->z, 0.0));
  EXPECT_GT(std::hypot(tank->x - 150, tank->z - 150), 20);
  EXPECT_DOUBLE_EQ(heli->x, 150);
  // A flier keeps the requested x and starts 60 above the ground.
  EXPECT_DOUBLE_EQ(heli->y, map.gy(150, 150) + 60);
}

TEST_F(GameSpawnGridTest, SafeSpawnAvoidsBuildingsAndWater) {
  // Open ground is taken as it is (after the edge clamp), drawing nothing.
  const std::uint64_t before = game.rng.state();
  // Both limits show here: x is raised from 20 to 100 and z is lowered from 400 to 380. The first
  // attempt uses no random number.
  const GroundPoint open = game._safe_spawn(20, 400);
  EXPECT_DOUBLE_EQ(open.x, 100);
  EXPECT_DOUBLE_EQ(open.z, 380);
  EXPECT_EQ(game.rng.state(), before);

  const GroundPoint beside = game._safe_spawn(150, 150);  // inside the block: snapped to a reachable cell
  EXPECT_EQ(grid.find(beside.x, beside.z, 0.0), nullptr);
  EXPECT_TRUE(grid.in_main_component(beside.x, beside.z));

  // The south-west quarter is water: later attempts draw until they reach dry ground, the same way
  // from the same seed.
  map.water_res = 2;
  map.water_data = {255, 0, 0, 0};
  // Reseeding here and again before the second call makes both searches draw the same numbers, so
  // they must end on the same point.
  game.rng.seed(61);
  const GroundPoint dry = game._safe_spawn(120, 120);
  EXPECT_FALSE(map.is_water(dry.x, dry.z));
  EXPECT_LE(std::hypot(dry.x - 120, dry.z - 120), 250 + 20);
  game.rng.seed(61);
  const GroundPoint again = game._safe_spawn(120, 120);
  EXPECT_DOUBLE_EQ(again.x, dry.x);
  EXPECT_DOUBLE_EQ(again.z, dry.z);

  // All water: 48 failed attempts give back the requested point.
  map.water_data = {255, 255, 255, 255};
  // A copy of the generator taken before the call is advanced by the expected number of draws. The
  // first of 48 attempts draws nothing, and the other 47 draw twice each, which makes 94.
  Rng expected = game.rng;
  const GroundPoint fallback = game._safe_spawn(7, 9);
  // The fallback is the raw request (7, 9), not its clamped form, which would have x = 100.
  EXPECT_DOUBLE_EQ(fallback.x, 7);
  EXPECT_DOUBLE_EQ(fallback.z, 9);
  for (int draw = 0; draw < 47 * 2; ++draw) expected.randf();  // an angle and a distance per retry
  EXPECT_EQ(game.rng.state(), expected.state());
}

}  // namespace
}  // namespace quarn
