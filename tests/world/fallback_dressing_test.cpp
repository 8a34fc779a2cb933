// The box city's roof gear and trees: which buildings carry what, and the trees' sizes and colours.

#include "world/fallback_dressing.h"

#include <gtest/gtest.h>

#include "sim/map_data.h"
#include "world/roof_hash.h"

namespace quarn {
namespace {

// Flattens the buildings into the map's single list, six numbers each: x, z, width, depth, yaw and
// height. The tests below rely on this order when they index it.
MapData map_of(const std::vector<std::array<float, 6>>& buildings) {
  MapData map;
  map.size_m = 2000.0;
  for (const auto& b : buildings) map.builds.insert(map.builds.end(), b.begin(), b.end());
  return map;
}

// Buildings spread over the map, so that the hash tries many places.
std::vector<std::array<float, 6>> spread(float w, float d, float h, int count = 60) {
  std::vector<std::array<float, 6>> buildings;
  for (int i = 0; i < count; ++i) {
    // The 60 default buildings run along a diagonal from (100, 300) to about (1498, 1321), inside
    // the 2000 m map, and each has its own yaw.
    buildings.push_back({100.0f + 23.7f * static_cast<float>(i), 300.0f + 17.3f * static_cast<float>(i), w, d,
                         0.1f * static_cast<float>(i), h});
  }
  return buildings;
}

TEST(FallbackRoofDressing, WhichBuildingsCarryUnitsTowersAndMasts) {
  struct Case {
    const char* what;
    float w, d, h;
    bool units;  // every building carries some
    bool one_unit_only;
    bool towers_possible;
  };
  // The footprints lie close to either side of the 70 m² limit: 7.1 × 10 is 71 and carries a unit,
  // 6.9 × 10 is 69 and carries none.
  const Case cases[] = {
      {"small footprint: one unit, no tower", 9.0f, 10.0f, 30.0f, true, true, false},
      {"footprint just over 70 m2", 7.1f, 10.0f, 30.0f, true, true, false},
      {"below 9 m: nothing", 20.0f, 20.0f, 8.9f, false, false, false},
      {"below 70 m2: nothing", 6.9f, 10.0f, 30.0f, false, false, false},
      {"above 330 m: nothing", 30.0f, 30.0f, 331.0f, false, false, false},
      {"below 11 m: no tower", 20.0f, 20.0f, 10.9f, true, false, false},
      {"110 m: no tower", 20.0f, 20.0f, 110.0f, true, false, false},
      {"a tower is possible", 20.0f, 20.0f, 40.0f, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MapData map = map_of(spread(c.w, c.d, c.h));
    // The second argument is the chance of a tower. At 1 the hash has no say, and the tower count
    // depends on the building's size alone.
    const RoofDressing dressing = fallback_roof_dressing(map, 1.0);
    if (!c.units) {
      EXPECT_TRUE(dressing.units.empty());
      EXPECT_TRUE(dressing.towers.empty());
      EXPECT_TRUE(dressing.masts.empty());
      continue;
    }
    if (c.one_unit_only) {
      // One for each of the 60 buildings; a larger footprint may carry several, so the other
      // branch only sets a lower bound.
      EXPECT_EQ(dressing.units.size(), 60u);
    } else {
      EXPECT_GE(dressing.units.size(), 60u);
    }
    // With probability 1 every building that may carry a tower does.
    EXPECT_EQ(dressing.towers.size(), c.towers_possible ? 60u : 0u);
  }
}

TEST(FallbackRoofDressing, MastHeightsFollowTheBuildingAndAreCapped) {
  const struct {
    float h;
    float mast;
  } cases[] = {{101.0f, 21.16f}, {300.0f, 52.0f}, {150.0f, 29.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    const MapData map = map_of({{500.0f, 600.0f, 30.0f, 30.0f, 0.4f, c.h}});
    const RoofDressing dressing = fallback_roof_dressing(map, 0.0);
    ASSERT_EQ(dressing.masts.size(), 1u);
    const DressingInstance& mast = dressing.masts[0];
    EXPECT_NEAR(mast.scale.y, c.mast, 1e-4);
    EXPECT_FLOAT_EQ(mast.yaw, 0.4f);
    // At the building's centre, 0.2 m into its roof (the box sinks 2.5 m into the ground).
    EXPECT_FLOAT_EQ(mast.position.x, 500.0f);
    EXPECT_FLOAT_EQ(mast.position.z, 600.0f);
    // For the 101 m building this is 98.3 m above the ground at its centre.
    EXPECT_NEAR(mast.position.y, static_cast<float>(map.gy(500, 600)) - 2.5f + c.h - 0.2f, 1e-3);
  }
}

// Units sit 0.4 m into the roof inside 55 % of the footprint, turned with the building.
TEST(FallbackRoofDressing, UnitsStayOnTheirRoof) {
  const MapData map = map_of(spread(30.0f, 20.0f, 40.0f));
  const RoofDressing dressing = fallback_roof_dressing(map, 0.0);
  ASSERT_FALSE(dressing.units.empty());
  for (const DressingInstance& unit : dressing.units) {
    EXPECT_GE(unit.scale.x, 1.2f);
    EXPECT_LE(unit.scale.x, 4.0f);
    EXPECT_GE(unit.scale.y, 1.0f);
    EXPECT_LE(unit.scale.y, 3.6f);
    bool on_some_roof = false;
    // A unit does not say which building it belongs to, so every roof is tried and one full match
    // is enough.
    for (int i = 0; i < map.building_count(); ++i) {
      const float* b = &map.builds[static_cast<std::size_t>(i) * 6];
      const double dx = unit.position.x - b[0], dz = unit.position.z - b[1];
      // Turns the offset back by the building's yaw: `a` runs along its width and `c` along its
      // depth, so both can be compared with the unturned sides.
      const double a = dx * std::cos(b[4]) - dz * std::sin(b[4]);
      const double c = dx * std::sin(b[4]) + dz * std::cos(b[4]);
      const double roof = map.gy(b[0], b[1]) - 2.5 + b[5];
      // 0.275 is half of 55 %, as offsets are measured from the centre: a width of 30 m allows
      // 8.25 m either way. The height is that of the unit's centre, so a unit 2 m tall has it 0.6
      // m above the roof. The yaw is compared exactly, because it must be the building's own
      // value.
      if (std::abs(a) <= b[2] * 0.275 + 1e-3 && std::abs(c) <= b[3] * 0.275 + 1e-3 &&
          std::abs(unit.position.y - (roof + unit.scale.y / 2.0 - 0.4)) < 1e-3 && unit.yaw == b[4]) {
        on_some_roof = true;
      }
    }
    EXPECT_TRUE(on_some_roof) << unit.position.x << ", " << unit.position.z;
  }
}

TEST(FallbackTrees, ShortListsPlantNothingAndPhasesPickTheClassColour) {
  MapData map;
  map.size_m = 2000.0;
  // Each tree takes five numbers: x, z, scale, yaw and phase. Two trees need ten, and with one
  // missing not even the complete first tree is planted.
  map.tree_n = 2;
  map.trees = {400.0f, 500.0f, 1.0f, 0.3f, 6.7f, 900.0f, 800.0f, 2.0f, 0.0f};  // 9 of 10 reals
  EXPECT_TRUE(fallback_trees(map, {}).empty());
  map.trees.push_back(1.0f);
  // The list holds a colour factor for each class, by index: class 0 keeps its colour, class 1 is
  // halved, and a class past the end counts as 1.
  const std::vector<DressingInstance> trees = fallback_trees(map, {1.0, 0.5});
  ASSERT_EQ(trees.size(), 2u);
  // The same hash value sets both tint and width, while the height below uses another salt, 98,
  // and so varies on its own.
  const double t = _roof_hash(400.0, 500.0, 99);
  // Phase 6.7: class 2, (0.78, 0.92, 0.78), its factor from the list's third entry, missing: 1.
  const glm::dvec3 class2(0.78, 0.92, 0.78);
  // Moves the colour slightly towards or away from white. At t = 1 it goes 3 % of the remaining
  // way, so red 0.78 becomes 0.7866; at t = 0.5 it stays as it is.
  const glm::dvec3 expected = class2 + (glm::dvec3(1.0) - class2) * ((t - 0.5) * 0.06);
  EXPECT_NEAR(trees[0].color.r, expected.r, 1e-6);
  EXPECT_NEAR(trees[0].color.g, expected.g, 1e-6);
  // The tree's own scale of 1 is multiplied by 1.16 and by the hash's share; t = 0.5 gives exactly
  // 1.16.
  EXPECT_NEAR(trees[0].scale.x, 1.16 * (0.82 + 0.36 * t), 1e-5);
  EXPECT_NEAR(trees[0].scale.y, 1.16 * (0.86 + 0.3 * _roof_hash(400.0, 500.0, 98)), 1e-5);
  EXPECT_FLOAT_EQ(trees[0].yaw, 0.3f);
  // Phase 1 takes the second factor.
  const double t1 = _roof_hash(900.0, 800.0, 99);
  // The factor applies before the tint: blue 0.82 is first halved to 0.41, and the shift towards
  // white is then measured from there.
  const glm::dvec3 class1 = glm::dvec3(0.98, 1.0, 0.82) * 0.5;
  EXPECT_NEAR(trees[1].color.b, class1.b + (1.0 - class1.b) * ((t1 - 0.5) * 0.06), 1e-6);
  // The phases tested fit a whole part wrapped round to four classes: 6.7 gives 2, 1 gives 1 and
  // -3 gives 1. A plain `%` would leave -3 negative, which cannot serve as an index.
  EXPECT_EQ(tree_class(-3), 1);
}

}  // namespace
}  // namespace quarn
