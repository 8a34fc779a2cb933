#include "checks/open_spot.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/cover.h"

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

}  // namespace
}  // namespace quarn
