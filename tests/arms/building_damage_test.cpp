/*
 * Checks how buildings lose points, change state, collapse and reset, using small hand-made
 * cities. use_city fills the map arrays, points game at them and calls setup; a test then sends
 * blasts through damage_at and reads the outcome from the building's state, the damage image and
 * what the world object recorded. setup has to come before the blasts, because it takes the map,
 * world and cover from game. Uploads are compared as differences, since setup uploads too.
 */
#include "arms/building_damage.h"

#include <cmath>

#include <gtest/gtest.h>

#include "arms/baked_city_world.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

// The six doubles stand in the order in which the map stores them, so use_city can append them as
// they are.
struct Block {
  double x, z, w, d, rot, h;
  int style = 0;
};

// game holds raw pointers to map, grid and world, which are declared before it and so are
// destroyed after it.
class BuildingDamageTest : public ::testing::Test {
 protected:
  // Each building takes six floats in builds, one style byte and three colour bytes. Its index in
  // blocks is the number that the tests pass to state, hp and seed. With with_grid false, game
  // gets no cover grid from here.
  void use_city(const std::vector<Block>& blocks, bool with_grid = true) {
    map = MapData{};
    map.map_id = "testcity";
    map.size_m = 2000;
    for (const Block& b : blocks) {
      for (double v : {b.x, b.z, b.w, b.d, b.rot, b.h}) map.builds.push_back(static_cast<float>(v));
      map.styles.push_back(static_cast<std::uint8_t>(b.style));
      for (int c = 0; c < 3; ++c) map.colors.push_back(120);
    }
    game.map_data = &map;
    game.world_node = &world;
    if (with_grid) {
      grid = CoverGrid{};
      grid.build(map.builds, map.size_m);
      game.cover = &grid;
    }
    damage.setup(game);
  }

  // Puts a unit of the player's team in the building, with hp as a share of 100 points. Tests keep
  // earlier references while they add more units, so this relies on game.units not moving its
  // elements.
  Unit& garrisoned_unit(int building, double hp_share) {
    Unit unit;
    unit.max_hp = 100;
    unit.hp = 100 * hp_share;
    unit.team = game.player_team;
    // Building 1 starts at offset 6; b[0] and b[1] are the centre.
    const float* b = map.builds.data() + 6 * building;
    unit.x = b[0];
    unit.z = b[1] + 1;
    // The garrison keeps a pointer to this entry. A deque leaves its elements in place on
    // push_back, where a vector could move them.
    holders.push_back(CoverBuilding{});
    holders.back().bid = building;
    unit.garrison = Garrison{&holders.back(), 1};
    game.units.push_back(unit);
    return game.units.back();
  }

  MapData map;
  CoverGrid grid;
  BakedCityWorld world;
  Game game;
  BuildingDamage damage;
  std::deque<CoverBuilding> holders;
};

// The style factor comes after the limit on points: the largest case gives 950 x 1.12 = 1064. With
// known false the style is ignored, so style 4 gives 129 and not 144.48.
TEST(BuildingDamageRules, HitPointsRadiiAndSeeds) {
  struct Case {
    double w, d, h;
    int style;
    bool known;
    double hp;
  };
  const Case cases[] = {
      {10, 10, 10, 0, true, 129}, {30, 20, 40, 0, true, 445},   {10, 10, 10, 1, true, 129 * 0.86},
      {10, 10, 10, 4, true, 129 * 1.12}, {10, 10, 10, 4, false, 129}, {1, 1, 1, 0, true, 60},
      {200, 200, 300, 9, true, 950 * 1.12},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(BuildingDamage::hit_points(c.w, c.d, c.h, c.style, c.known), c.hp, 1e-9) << c.w << "x" << c.d;
  }
  EXPECT_DOUBLE_EQ(BuildingDamage::blast_radius(20, 1), 14.0);
  EXPECT_DOUBLE_EQ(BuildingDamage::blast_radius(240, 1), 115.0);
  EXPECT_NEAR(BuildingDamage::shock_radius(20, 20, 60), 45.2, 1e-9);
  const float seed = BuildingDamage::_seed_of(7, 100, 200);
  // The seed is stored as floor(seed x 255), so a value below 1 gives a byte of at most 254.
  EXPECT_GE(seed, 0.0f);
  EXPECT_LT(seed, 1.0f);
}

// Inside the footprint 0.9 of the power counts: 150 becomes 135 points, more than the 129 this
// building has. One blast therefore counts it both as damaged and as destroyed.
TEST_F(BuildingDamageTest, BlastAtTheCentreDestroysASmallBuildingThroughTheDamagedStep) {
  use_city({{500, 500, 10, 10, 0, 10}});
  ASSERT_TRUE(damage.enabled());
  const int uploads = world.uploads;
  const BuildingHitResult r = damage.damage_at(500, 500, 150);
  EXPECT_EQ(r.hit, 1);
  EXPECT_EQ(r.damaged, 1);
  EXPECT_EQ(r.destroyed, 1);
  EXPECT_EQ(damage.state(0), BuildingState::destroyed);
  EXPECT_DOUBLE_EQ(damage.hp(0), 0.0);
  // The cover grid has flags of its own, which have to follow the building's state.
  EXPECT_TRUE(grid.b_items[0]->damaged);
  EXPECT_TRUE(grid.b_items[0]->destroyed);
  EXPECT_EQ(world.uploads - uploads, 1);  // one upload for the blast
  ASSERT_EQ(world.ruins.size(), 1u);
  EXPECT_EQ(world.ruins[0], "ruin_0");
  const auto& texel = damage.damage_image();
  EXPECT_EQ(texel[0], 255);
  EXPECT_EQ(texel[1], static_cast<std::uint8_t>(std::floor(damage.seed(0) * 255.0)));
  EXPECT_EQ(texel[2], 0);
  EXPECT_EQ(texel[3], 255);
  // A destroyed building is skipped by later blasts.
  EXPECT_EQ(damage.damage_at(500, 500, 150).hit, 0);
}

TEST_F(BuildingDamageTest, FalloffThresholdAndUndestructibleBuildings) {
  use_city({{500, 500, 30, 20, 0, 40}, {800, 500, 3, 3, 0, 3}, {1100, 500, 3.3, 3, 0, 20}});
  // The face is 15 m from the centre, so x = 529 lies 14 m outside it, which is blast_radius(20,
  // 1).
  EXPECT_EQ(damage.damage_at(500 + 15 + 14, 500, 20).hit, 0);  // exactly at the 14 m radius: no damage
  const BuildingHitResult inside = damage.damage_at(500, 500, 100);
  EXPECT_EQ(inside.hit, 1);
  EXPECT_NEAR(damage.hp(0), damage.max_hp(0) - 90.0, 1e-3);  // 0.9 x power inside the footprint
  EXPECT_EQ(damage.state(0), BuildingState::intact);
  EXPECT_EQ(damage.damage_image()[0], 0);
  EXPECT_EQ(damage.damage_at(800, 500, 240).hit, 0);   // 3 m high
  EXPECT_EQ(damage.damage_at(1100, 500, 240).hit, 0);  // 9.9 m² footprint
  // Taken to 55 % of its points the building is damaged: stage byte 127.
  damage.damage_at(500, 500, 130);
  // 445 - 90 - 117 = 238 points, about 53 % of the maximum. The 355 left after the first blast,
  // about 80 %, still counted as intact.
  EXPECT_EQ(damage.state(0), BuildingState::damaged);
  EXPECT_EQ(damage.damage_image()[0], 127);
}

// The whole chain runs inside the damage_at call that fells the first tower, so the states can be
// read right after the loop. Towers 0 and 1 each send a shock; tower 2 falls to the second one.
TEST_F(BuildingDamageTest, CollapseShocksChainTwoDeepAndNoFurther) {
  // Four 60 m towers 40 m apart: a collapse's 45.2 m shock reaches only the next tower.
  use_city({{100, 500, 20, 20, 0, 60}, {140, 500, 20, 20, 0, 60}, {180, 500, 20, 20, 0, 60},
            {220, 500, 20, 20, 0, 60}});
  // Small blasts 15 m off each tower's face reach that tower alone; they wear the last three down to
  // a few points, which one shock (about 14.7 points here) finishes.
  for (int i = 1; i < 4; ++i) {
    while (damage.hp(i) > 10.0) damage.damage_at(100 + 40.0 * i, 525, 40);
  }
  // Taken after the wearing down, so that those blasts are left out of the count.
  const int uploads = world.uploads;
  int blasts = 0;
  while (damage.state(0) != BuildingState::destroyed) {
    damage.damage_at(100, 475, 40);
    ++blasts;
  }
  EXPECT_EQ(damage.state(1), BuildingState::destroyed);
  EXPECT_EQ(damage.state(2), BuildingState::destroyed);
  EXPECT_EQ(damage.state(3), BuildingState::damaged);  // the third collapse in the chain sends no shock
  EXPECT_LE(world.uploads - uploads, blasts + 2);       // one per blast that changed a state, one per shock
}

// The loss is a share of the maximum, not of the points left: 40 - 42 kills the weak unit, and 50
// - 42 leaves the sturdy one 8.
TEST_F(BuildingDamageTest, EjectedGarrisonsLoseFortyTwoPercent) {
  use_city({{500, 500, 10, 10, 0, 10}}, /*with_grid=*/false);
  Unit& weak = garrisoned_unit(0, 0.4);
  Unit& sturdy = garrisoned_unit(0, 0.5);
  game.toast_text.clear();
  damage.damage_at(500, 500, 150);
  EXPECT_TRUE(weak.dead);
  EXPECT_FALSE(sturdy.dead);
  EXPECT_NEAR(sturdy.hp, 8.0, 1e-9);
  EXPECT_DOUBLE_EQ(sturdy.suppress, 100.0);
  EXPECT_FALSE(sturdy.garrison);
  const double r = std::hypot(sturdy.x - 500, sturdy.z - 500);
  // Survivors land 13 to 21 m beyond the 5 m half width.
  EXPECT_GE(r, 5 + 13 - 1e-9);
  EXPECT_LE(r, 5 + 21 + 1e-9);
  EXPECT_EQ(game.toast_text, "建筑倒塌！驻守部队被埋压/被迫撤离");
}

TEST_F(BuildingDamageTest, AlliedEjectionShowsNoToast) {
  use_city({{500, 500, 10, 10, 0, 10}}, false);
  Unit& ally = garrisoned_unit(0, 1.0);
  // garrisoned_unit gave the unit the player's team, so it is moved to team 2 afterwards.
  ally.team = 2;
  game.player_team = 0;
  game.toast_text.clear();
  damage.damage_at(500, 500, 150);
  EXPECT_TRUE(game.toast_text.empty());
}

// A second setup on the same map restores image, points, cover flags and ruins without making
// another texture. Equal images also mean that the seeds come out the same.
TEST_F(BuildingDamageTest, NewMatchResetsWithoutRebuilding) {
  use_city({{500, 500, 10, 10, 0, 10}, {700, 500, 30, 20, 0, 40}});
  const std::vector<std::uint8_t> base = damage.damage_image();
  damage.damage_at(500, 500, 150);
  // Costs 90 of 445 points without changing the state, so the hp check below covers a reset that
  // the image would not show.
  damage.damage_at(700, 500, 100);
  ASSERT_NE(damage.damage_image(), base);
  damage.setup(game);
  EXPECT_EQ(world.textures_set, 1);  // built once per map
  EXPECT_EQ(damage.damage_image(), base);
  EXPECT_EQ(world.last_upload, base);
  EXPECT_TRUE(world.ruins.empty());
  EXPECT_EQ(damage.state(0), BuildingState::intact);
  EXPECT_DOUBLE_EQ(damage.hp(1), damage.max_hp(1));
  EXPECT_FALSE(grid.b_items[0]->destroyed);
}

// Each condition is tried alone: the one before is put back first, or it could keep damage off by
// itself.
TEST_F(BuildingDamageTest, OffWithoutABakedCityOrOnTheOlderMap) {
  world.baked = false;
  use_city({{500, 500, 10, 10, 0, 10}});
  EXPECT_FALSE(damage.enabled());
  EXPECT_EQ(damage.damage_at(500, 500, 150).hit, 0);
  world.baked = true;
  map.is_legacy = true;
  damage.setup(game);
  EXPECT_FALSE(damage.enabled());
  game.world_node = nullptr;
  map.is_legacy = false;
  damage.setup(game);
  EXPECT_FALSE(damage.enabled());
}

// The last block has index TEX_W x TEX_H, one past the last texel. The others are 1 m cubes about
// 700 m from the blast, so the building destroyed is the last one.
TEST_F(BuildingDamageTest, BuildingsPastTheTextureAreHitButWriteNoTexel) {
  std::vector<Block> blocks(BuildingDamage::TEX_W * BuildingDamage::TEX_H + 1, Block{1, 1, 1, 1, 0, 1});
  blocks.back() = {500, 500, 10, 10, 0, 10};
  use_city(blocks, false);
  const BuildingHitResult r = damage.damage_at(500, 500, 150);
  EXPECT_EQ(r.destroyed, 1);
  EXPECT_EQ(damage.damage_image().size(), static_cast<std::size_t>(BuildingDamage::TEX_W * BuildingDamage::TEX_H * 4));
}

}  // namespace
}  // namespace quarn
