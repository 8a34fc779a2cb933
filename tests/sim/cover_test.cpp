/*
 * Checks what CoverGrid answers about cover, line of sight, walking and push-out around buildings
 * and trees placed by hand. Most tests build a 480 m map through city_grid, where the order of the
 * boxes fixes the building ids, starting at 0. Many then probe one spot through at, find,
 * los_clear, segment_clear and resolve to show which answers change together. Destruction alters
 * cover, lookup and sight but leaves walking blocked, and reset_dynamic_state brings the built
 * state back.
 */
#include "sim/cover.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "sim/cover_fixture.h"

namespace quarn {
namespace {

using testing_grids::Box;
using testing_grids::city_grid;

// Covers x 220..260 and z 230..250, so the frequent probe line from (200, 240) to (280, 240) runs
// through its full length with 20 m to spare at each end.
const Box kBlock{240, 240, 40, 20, 0.0, 12};

TEST(CoverGrid, BuildingsUpToThreeMetresAreIgnored) {
  struct Case {
    double h;
    bool counts;
  };
  for (const Case c : {Case{3.0, false}, Case{3.01, true}}) {
    SCOPED_TRACE(c.h);
    Box box = kBlock;
    box.h = c.h;
    const CoverGrid grid = city_grid({box});
    EXPECT_EQ(grid.at(240, 240).kind, c.counts ? CoverKind::building : CoverKind::none);
    EXPECT_EQ(grid.find(240, 240) != nullptr, c.counts);
    // The ignored building still takes a slot in b_items, left empty, so ids keep matching places
    // in the input list.
    EXPECT_EQ(grid.b_items[0].has_value(), c.counts);
    EXPECT_EQ(grid.los_clear(200, 240, 280, 240), !c.counts);
    EXPECT_EQ(grid.segment_clear(200, 240, 280, 240), !c.counts);
    const GroundPoint out = grid.resolve(240, 242);
    EXPECT_EQ(out.z != 242.0, c.counts);
  }
}

// Cover from the 3.5 m widening, measured in the building's own frame, for a straight and a turned one.
TEST(CoverGrid, CoverReachesThreePointFiveMetresPastTheWalls) {
  struct Case {
    double local_x, local_z;
    CoverKind kind;
  };
  // Half width is 20 and half depth 10. The last point lies 3.4 m past both walls, about 4.8 m
  // from the corner, and still gets cover: the widened footprint is a larger rectangle, not one
  // with rounded corners.
  const Case cases[] = {
      {0, 10 + 3.0, CoverKind::building},  {0, 10 + 4.0, CoverKind::none},
      {0, -10 - 3.4, CoverKind::building}, {20 + 3.0, 0, CoverKind::building},
      {20 + 3.6, 0, CoverKind::none},      {-20 - 3.4, 10 + 3.4, CoverKind::building},
  };
  for (const double rot : {0.0, 0.7, -2.1}) {
    Box box = kBlock;
    box.rot = rot;
    const CoverGrid grid = city_grid({box});
    const FootprintFrame frame = FootprintFrame::of(box.x, box.z, rot);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "rot " << rot << " at " << c.local_x << "," << c.local_z);
      const GroundPoint p = frame.to_world(c.local_x, c.local_z);
      const CoverSample sample = grid.at(p.x, p.z);
      EXPECT_EQ(sample.kind, c.kind);
      EXPECT_DOUBLE_EQ(sample.mult, c.kind == CoverKind::building ? 0.45 : 1.0);
    }
  }
}

// The building's own x axis points along (cos rot, sin rot): a turned bar covers and blocks that diagonal
// and not its mirror image.
TEST(CoverGrid, RotationTurnsTheOwnXAxisTowardsPositiveSine) {
  const double rot = std::atan(1.0);
  const CoverGrid grid = city_grid({Box{246, 246, 40, 4, rot, 10}});  // centred on path cell (20, 20)
  // This point is 21.2 m along the bar, past its 20 m half length but inside the 3.5 m widening.
  // The mirrored point below is 21.2 m to the side of the bar, far out of reach.
  EXPECT_EQ(grid.at(246 + 15, 246 + 15).kind, CoverKind::building);
  EXPECT_EQ(grid.at(246 + 15, 246 - 15).kind, CoverKind::none);
  const auto path_blocked = [&](int i, int j) {
    return grid.path_blocked[static_cast<std::size_t>(j * grid.GPN + i)] != 0;
  };
  EXPECT_TRUE(path_blocked(21, 21));
  EXPECT_TRUE(path_blocked(19, 19));
  EXPECT_FALSE(path_blocked(21, 19));
  EXPECT_FALSE(path_blocked(19, 21));
  // The first line crosses the bar at (256, 256), 14.1 m from its centre. The second passes (256,
  // 236), which would lie on the bar only if the rotation had the opposite sign.
  EXPECT_FALSE(grid.los_clear(246 + 20, 246, 246, 246 + 20));
  EXPECT_TRUE(grid.los_clear(246 + 20, 246, 246, 246 - 20));
}

TEST(CoverGrid, LowestMultiplierWinsBetweenBuildingAndTree) {
  CoverGrid grid = city_grid({kBlock});
  // Trees: x, z, scale, rotation, phase. Radius 4.5 × max(0.6, scale) + 2.
  const std::vector<float> trees = {240, 252, 1.0f, 0, 0, 100, 100, 0.2f, 0, 0};
  grid.add_trees(trees, 2);
  struct Case {
    double x, z, mult;
    CoverKind kind;
  };
  // The first tree reaches 4.5 × 1 + 2 = 6.5 m around (240, 252). At z 251 the building's
  // widening, up to 253.5, applies too and its 0.45 beats 0.7; at z 258 the point is 6 m from the
  // tree and 8 m from the wall.
  const Case cases[] = {
      {240, 251, 0.45, CoverKind::building},  // inside the widening and the tree
      {240, 258, 0.7, CoverKind::tree},       // the tree only
      {104.69, 100, 0.7, CoverKind::tree},    // within the radius 4.7 of a small tree (scale counts as 0.6)
      {104.71, 100, 1.0, CoverKind::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    const CoverSample sample = grid.at(c.x, c.z);
    EXPECT_EQ(sample.kind, c.kind);
    EXPECT_DOUBLE_EQ(sample.mult, c.mult);
  }
  // Trees give cover only.
  EXPECT_TRUE(grid.los_clear(240, 300, 240, 252 + 30));
  EXPECT_EQ(grid.find(100, 100), nullptr);
}

TEST(CoverGrid, TreeListShorterThanItsCountStopsEarly) {
  struct Case {
    std::size_t floats;
    int n;
    std::size_t trees;
  };
  // Each tree needs its x, z and scale.
  for (const Case c : {Case{10, 2, 2}, Case{12, 3, 2}, Case{13, 3, 3}, Case{15, 9, 3}, Case{15, -1, 0}}) {
    SCOPED_TRACE(c.floats);
    CoverGrid grid = city_grid({});
    const std::vector<float> data(c.floats, 50.0f);
    grid.add_trees(data, c.n);
    EXPECT_EQ(grid.trees.size(), c.trees);
  }
}

TEST(CoverGrid, DamageAndDestructionChangeCoverAndSightOnly) {
  CoverGrid grid = city_grid({kBlock});
  grid.mark_building_damaged(0);
  EXPECT_EQ(grid.at(240, 240).kind, CoverKind::damaged_building);
  EXPECT_DOUBLE_EQ(grid.at(240, 240).mult, 0.52);
  ASSERT_NE(grid.find(240, 240), nullptr);
  EXPECT_FALSE(grid.los_clear(200, 240, 280, 240));

  EXPECT_TRUE(grid.mark_building_destroyed(0));
  EXPECT_EQ(grid.at(240, 240).kind, CoverKind::rubble);
  EXPECT_DOUBLE_EQ(grid.at(240, 240).mult, 0.62);
  EXPECT_EQ(grid.find(240, 240), nullptr);
  EXPECT_TRUE(grid.los_clear(200, 240, 280, 240));
  // Rubble still blocks walking: the path cells and the push-out keep the footprint although find
  // no longer returns the building.
  EXPECT_FALSE(grid.segment_clear(200, 240, 280, 240));
  const GroundPoint out = grid.resolve(240, 241);
  EXPECT_NEAR(out.z, 250.45, 1e-9);

  // A second destruction reports false, so a caller can tell the first fall from a repeat. The
  // reset clears that state, and the last line gets true again.
  EXPECT_FALSE(grid.mark_building_destroyed(0));
  grid.reset_dynamic_state();
  EXPECT_EQ(grid.at(240, 240).kind, CoverKind::building);
  EXPECT_FALSE(grid.los_clear(200, 240, 280, 240));
  EXPECT_TRUE(grid.mark_building_destroyed(0));
}

TEST(CoverGrid, BadBuildingIdsAreIgnored) {
  CoverGrid grid = city_grid({kBlock, Box{100, 100, 10, 10, 0, 2}});
  for (const int bid : {-1, 1, 2, 1000}) {
    grid.mark_building_damaged(bid);
    EXPECT_FALSE(grid.mark_building_destroyed(bid)) << bid;
  }
  EXPECT_EQ(grid.at(240, 240).kind, CoverKind::building);
}

TEST(CoverGrid, SharedSightCellStaysBlockedUntilBothBuildingsFall) {
  CoverGrid grid = city_grid({Box{240, 240, 20, 20, 0, 10}, Box{256, 240, 20, 20, 0.3, 10}});
  std::vector<int> shared;
  for (const int cell : grid.b_los_cells[0]) {
    const auto& other = grid.b_los_cells[1];
    if (std::find(other.begin(), other.end(), cell) != other.end()) shared.push_back(cell);
  }
  ASSERT_FALSE(shared.empty());
  const auto only_first = grid.b_los_cells[0].front();
  ASSERT_EQ(std::count(shared.begin(), shared.end(), only_first), 0);

  const auto blocked = [&](int cell) { return grid.blocked[static_cast<std::size_t>(cell)] != 0; };
  EXPECT_TRUE(grid.mark_building_destroyed(0));
  EXPECT_FALSE(blocked(only_first));
  for (const int cell : shared) EXPECT_TRUE(blocked(cell));
  EXPECT_TRUE(grid.mark_building_destroyed(1));
  for (const int cell : shared) EXPECT_FALSE(blocked(cell));

  grid.reset_dynamic_state();
  EXPECT_TRUE(blocked(only_first));
  for (const int cell : shared) {
    EXPECT_TRUE(blocked(cell));
    // The reset has to restore the counts as well as the flags. With a count of 1 here, the next
    // fall of either building would open a cell that the other still blocks.
    EXPECT_EQ(grid.blocked_ref[static_cast<std::size_t>(cell)], 2u);
  }
  EXPECT_FALSE(grid.b_items[0]->destroyed);
  EXPECT_FALSE(grid.b_items[1]->destroyed);
}

// Counts saturate: a cell under more buildings than a count holds never opens, rather than opening early.
TEST(CoverGrid, StackedBuildingsOpenSightOnlyWhenCountable) {
  struct Case {
    int stacked;
    bool open_after_all;
  };
  // Identical boxes put every building's count on the same cells. With 254 the count comes back to
  // zero after the last fall; with 300 it has saturated, so the line stays blocked although all
  // the buildings are destroyed.
  for (const Case c : {Case{3, true}, Case{254, true}, Case{300, false}}) {
    SCOPED_TRACE(c.stacked);
    CoverGrid grid = city_grid(std::vector<Box>(static_cast<std::size_t>(c.stacked), kBlock));
    for (int bid = 0; bid < c.stacked; ++bid) {
      ASSERT_TRUE(grid.mark_building_destroyed(bid));
      if (bid + 1 < c.stacked) {
        ASSERT_FALSE(grid.los_clear(200, 240, 280, 240));
      }
    }
    EXPECT_EQ(grid.los_clear(200, 240, 280, 240), c.open_after_all);
    grid.reset_dynamic_state();
    EXPECT_FALSE(grid.los_clear(200, 240, 280, 240));
  }
}

TEST(CoverGrid, ShortSightLinesAndZeroLengthSegments) {
  const CoverGrid grid = city_grid({kBlock});
  // The end points are never tested, so a line shorter than a sight cell is clear even inside.
  EXPECT_TRUE(grid.los_clear(238, 240, 245, 240));
  EXPECT_FALSE(grid.los_clear(230, 240, 250, 240));
  // With equal ends segment_clear tests the one cell under the point, so it also serves as a check
  // for a free cell, whereas los_clear skips its ends.
  EXPECT_FALSE(grid.segment_clear(240, 240, 240, 240));
  EXPECT_TRUE(grid.segment_clear(100, 100, 100, 100));
  // Off the map, segment ends clamp to the edge cells, sight samples are skipped.
  EXPECT_TRUE(grid.segment_clear(-500, -500, -100, -40));
  EXPECT_TRUE(grid.los_clear(-500, 240, -100, 240));
}

TEST(CoverGrid, ResolvePushesOutThroughTheNearerWall) {
  struct Case {
    const char* name;
    Box box;
    double local_x, local_z;            // start, in the building's frame
    double out_local_x, out_local_z;    // expected end, in the building's frame
  };
  // Push-out ends 0.45 m past the chosen wall: a depth of 4 gives 2 + 0.45 = 2.45. At (49, 3) the
  // end wall is 1 m away and the side wall 17 m, so the point leaves at 50 + 0.45. In the centre
  // of the square all walls tie and own z wins.
  const Case cases[] = {
      {"long wall, positive side", {240, 240, 100, 4, 0.4, 8}, 0, 1.0, 0, 2.45},
      {"long wall, negative side", {240, 240, 100, 4, 0.4, 8}, 10, -1.5, 10, -2.45},
      {"square centre goes along own z", {240, 240, 20, 20, 1.1, 8}, 0, 0, 0, 10.45},
      {"near an end wall", {240, 240, 100, 40, -0.5, 8}, 49, 3, 50.45, 3},
      {"outside stays", {240, 240, 20, 20, 0, 8}, 10.5, 0, 10.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverGrid grid = city_grid({c.box});
    const FootprintFrame frame = FootprintFrame::of(c.box.x, c.box.z, c.box.rot);
    const GroundPoint start = frame.to_world(c.local_x, c.local_z);
    const GroundPoint out = frame.to_local(grid.resolve(start.x, start.z).x, grid.resolve(start.x, start.z).z);
    EXPECT_NEAR(out.x, c.out_local_x, 1e-6);
    EXPECT_NEAR(out.z, c.out_local_z, 1e-6);
  }
}

TEST(CoverGrid, FindWithExtraMarginTakesTheNearestCentre) {
  const CoverGrid grid = city_grid({Box{240, 240, 20, 20, 0, 10}, Box{330, 240, 20, 20, 0, 10}});
  // (290, 240): 40 m from the first building's wall, 30 m from the second's.
  EXPECT_EQ(grid.find(290, 240), nullptr);
  const CoverBuilding* found = grid.find(290, 240, 40);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->bid, 1);
  const CoverBuilding* first = grid.find(270, 240, 40);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bid, 0);
  EXPECT_EQ(grid.find(200, 240, 40)->bid, 0);
}

// Nothing from outside the map may index outside a grid.
TEST(CoverGrid, NonFiniteAndFarPointsAreSafe) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CoverGrid grid = city_grid({kBlock, Box{static_cast<double>(nan), 10, 10, 10, 0, 10},
                              Box{1e30, -1e30, 1e30, 5, 0, 10}});
  // Regions are labelled first so that the snapping and path calls below run with region data as
  // well.
  grid.compute_main_component();
  const double values[] = {nan, inf, -inf, 1e300, -1e300, -0.0};
  for (const double v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(grid.at(v, 240).kind, CoverKind::none);
    EXPECT_EQ(grid.find(240, v, 40), nullptr);
    grid.resolve(v, v);
    grid.segment_clear(v, 240, 240, v);
    grid.los_clear(v, 240, 240, v);
    grid.snap_reachable(v, v);
    grid.snap_to_main(v, v);
    grid.nearest_free_point(v, v);
    grid.in_main_component(v, v);
    grid.find_path(v, 240, 100, 100);
    grid.find_path(100, 100, 240, v);
  }
  EXPECT_FALSE(grid.segment_clear(nan, 0, 100, 100));
  EXPECT_FALSE(grid.los_clear(0, 0, inf, 100));
  EXPECT_TRUE(grid.find_path(nan, 100, 100, 100).empty());
  EXPECT_FALSE(grid.b_items[1].has_value());
}

TEST(CoverGrid, GridSizesFollowTheCellSizes) {
  CoverGrid grid;
  grid.GC = 8.0;
  grid.build({}, 20000.0);
  // Sides round up and add one cell: 20000 / 8 + 1 = 2501, and with 12 m path cells 1666.7 becomes
  // 1667 + 1 = 1668.
  EXPECT_EQ(grid.GN, 2501);
  EXPECT_EQ(grid.GPN, 1668);
  EXPECT_EQ(grid.blocked.size(), 2501u * 2501u);
  EXPECT_EQ(grid.path_blocked.size(), 1668u * 1668u);
}

}  // namespace
}  // namespace quarn
