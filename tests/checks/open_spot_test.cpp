#include "checks/open_spot.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/cover.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

// A 2 km map holding the given buildings (x, z, w, d, rot, h each).
CoverGrid grid_with(std::vector<float> builds) {
  CoverGrid grid;
  grid.GC = 20.0;
  grid.GP = 20.0;
  grid.build(builds, 2000.0);
  return grid;
}

TEST(OpenSpotTest, FindOpenSpot) {
  struct Case {
    const char* what;
    std::vector<float> builds;
    double cx, cz;
    double x, z;
  };
  const Case cases[] = {
      {"open centre stays", {}, 1000, 1000, 1000, 1000},
      // 30 m half width + 3.5 m margin + 6 m: 40 m east along +x is the first open candidate
      {"first open ring outside a building", {1000, 1000, 60, 60, 0, 10}, 1000, 1000, 1040, 1000},
      {"clamped to 200 m from the edge", {}, -500, 1000, 200, 1000},
      {"every candidate blocked keeps the centre", {1000, 1000, 600, 600, 0, 10}, 1000, 1000, 1000, 1000},
      {"blocked centre outside the bounds is kept", {300, 1000, 600, 600, 0, 10}, 150, 1000, 150, 1000},
      {"low buildings do not block", {1000, 1000, 60, 60, 0, 2}, 1000, 1000, 1000, 1000},
  };
  for (const auto& c : cases) {
    const CoverGrid grid = grid_with(c.builds);
    const GroundPoint spot = find_open_spot(grid, c.cx, c.cz);
    EXPECT_NEAR(spot.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(spot.z, c.z, 1e-9) << c.what;
  }
}

TEST(OpenSpotTest, SupportOpenSpotAvoidsWaterAndKeepsOffTheEdge) {
  // Two by two water cells over the 2 km map, row along z; 255 is water.
  const std::vector<std::uint8_t> east_water = {0, 255, 0, 255};
  const std::vector<std::uint8_t> dry = {0, 0, 0, 0};
  const std::vector<std::uint8_t> all_water = {255, 255, 255, 255};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> water;
    double cx, cz;
    double x, z;
  };
  const Case cases[] = {
      // the first dry candidate lies 7/16 of a turn round, 220 m out
      {"walks off the water", east_water, 1200, 1000, 996.7463, 1084.1904},
      {"clamped to map size - 300", dry, 1900, 1900, 1700, 1700},
      {"clamped to 200 on the low side", dry, 50, 1000, 200, 1000},
      {"all water keeps the centre", all_water, 1900, 1900, 1900, 1900},
  };
  const CoverGrid grid = grid_with({});
  for (const auto& c : cases) {
    MapData map;
    map.size_m = 2000.0;
    map.water_res = 2;
    map.water_data = c.water;
    const GroundPoint spot = support_open_spot(grid, map, 2000.0, c.cx, c.cz);
    EXPECT_NEAR(spot.x, c.x, 1e-3) << c.what;
    EXPECT_NEAR(spot.z, c.z, 1e-3) << c.what;
  }
}

TEST(OpenSpotTest, SupportOpenSpotKeepsFourMetresFromBuildings) {
  // 32 m half width + 3.5 m + 4 m: 40 m out is open for this search, blocked for the 6 m one.
  const CoverGrid grid = grid_with({1000, 1000, 64, 64, 0, 10});
  MapData map;
  map.size_m = 2000.0;
  const GroundPoint support = support_open_spot(grid, map, 2000.0, 1000, 1000);
  EXPECT_NEAR(support.x, 1040, 1e-9);
  EXPECT_NEAR(support.z, 1000, 1e-9);
  const GroundPoint open = find_open_spot(grid, 1000, 1000);
  EXPECT_NEAR(open.x, 1080, 1e-9);
  EXPECT_NEAR(open.z, 1000, 1e-9);
}

}  // namespace
}  // namespace quarn
