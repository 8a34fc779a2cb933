#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/rng.h"
#include "sim/cover.h"
#include "sim/cover_fixture.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

using testing_grids::cells_box;
using testing_grids::city_grid;

// 480 m map, 41 × 41 path cells of 12 m: a street between two rows of blocks, a closed courtyard
// (cells 20..24 on both axes) and a solid block over cells 5..9 × 30..34.
CoverGrid town() {
  CoverGrid grid = city_grid({
      cells_box(0, 5, 35, 6), cells_box(0, 10, 35, 11),                              // street rows 7..9
      cells_box(19, 19, 25, 19), cells_box(19, 25, 25, 25),                          // courtyard walls
      cells_box(19, 20, 19, 24), cells_box(25, 20, 25, 24),
      cells_box(5, 30, 9, 34),                                                       // solid block
  });
  grid.compute_main_component();
  return grid;
}

GroundPoint centre(int i, int j) { return {(i + 0.5) * 12.0, (j + 0.5) * 12.0}; }

void expect_point(GroundPoint actual, GroundPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

bool in_courtyard(GroundPoint p) { return p.x >= 240 && p.x < 300 && p.z >= 240 && p.z < 300; }

TEST(CoverPaths, RegionsFollowTheCornerRuleAndTheLargestIsMain) {
  // Two walls meeting only at a corner: the cells on either side touch diagonally, past two solid cells.
  CoverGrid grid = city_grid({cells_box(0, 20, 20, 20), cells_box(21, 21, 40, 21)});
  grid.compute_main_component();
  const auto label = [&](int i, int j) { return grid.comp_label[static_cast<std::size_t>(j * grid.GPN + i)]; };
  EXPECT_NE(label(21, 20), label(20, 21));
  EXPECT_EQ(label(0, 0), label(40, 20));
  EXPECT_EQ(label(0, 0), grid.main_id);  // 840 cells above, 800 below
  EXPECT_EQ(label(5, 20), -1);
  EXPECT_FALSE(grid.in_main_component(6, 400));
  EXPECT_TRUE(grid.in_main_component(6, 6));

  // Equal halves: the one found first stays main.
  CoverGrid halves = city_grid({cells_box(20, 0, 20, 40)});
  halves.compute_main_component();
  EXPECT_EQ(halves.main_id, 0);
  EXPECT_EQ(halves.comp_label[0], 0);
}

// The regions as the rules describe them: a breadth-first flood over the eight neighbours from each
// unlabelled free cell in index order, a diagonal neighbour joining only past two free side cells.
std::vector<std::int32_t> flooded_regions(const CoverGrid& grid) {
  const int side = grid.GPN;
  const auto free_at = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < side && j < side && grid.path_blocked[static_cast<std::size_t>(j * side + i)] == 0;
  };
  std::vector<std::int32_t> labels(grid.path_blocked.size(), -1);
  std::int32_t next = 0;
  for (int start = 0; start < side * side; ++start) {
    if (!free_at(start % side, start / side) || labels[static_cast<std::size_t>(start)] >= 0) continue;
    std::vector<int> queue{start};
    labels[static_cast<std::size_t>(start)] = next;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int i = queue[head] % side;
      const int j = queue[head] / side;
      for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
          if (!free_at(i + di, j + dj) || (di != 0 && dj != 0 && (!free_at(i + di, j) || !free_at(i, j + dj)))) continue;
          auto& label = labels[static_cast<std::size_t>((j + dj) * side + i + di)];
          if (label >= 0) continue;
          label = next;
          queue.push_back((j + dj) * side + i + di);
        }
      }
    }
    ++next;
  }
  return labels;
}

// Combs, rings and diagonal gaps on random grids: the labels, their order and the main region match the
// flood's.
TEST(CoverPaths, RegionsMatchTheFloodOnRandomGrids) {
  Rng rng(77);
  for (int round = 0; round < 40; ++round) {
    std::vector<testing_grids::Box> boxes;
    const int count = 5 + static_cast<int>(rng.randi() % 60);
    for (int b = 0; b < count; ++b) {
      const int i0 = static_cast<int>(rng.randi() % 40);
      const int j0 = static_cast<int>(rng.randi() % 40);
      boxes.push_back(cells_box(i0, j0, i0 + static_cast<int>(rng.randi() % 6), j0 + static_cast<int>(rng.randi() % 6)));
    }
    CoverGrid grid = city_grid(boxes);
    grid.compute_main_component();
    const std::vector<std::int32_t> expected = flooded_regions(grid);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(grid.comp_label, expected);
    std::vector<int> sizes;
    for (const std::int32_t label : expected) {
      if (label < 0) continue;
      if (static_cast<std::size_t>(label) >= sizes.size()) sizes.resize(static_cast<std::size_t>(label) + 1, 0);
      ++sizes[static_cast<std::size_t>(label)];
    }
    const auto largest = std::max_element(sizes.begin(), sizes.end());
    EXPECT_EQ(grid.main_id, sizes.empty() ? -1 : static_cast<int>(largest - sizes.begin()));
  }
}

TEST(CoverPaths, WaypointsAlongAStreetAndWithinACell) {
  CoverGrid grid = town();
  const auto straight = grid.find_path(30, 100, 400, 100);
  ASSERT_EQ(straight.size(), 1u);
  expect_point(straight[0], {400, 100});

  const auto same_cell = grid.find_path(100, 100, 105, 103);
  ASSERT_EQ(same_cell.size(), 1u);
  expect_point(same_cell[0], {105, 103});
}

TEST(CoverPaths, GoalsOutsideTheStartsRegion) {
  struct Case {
    const char* name;
    GroundPoint start, goal;
    GroundPoint expected_end;
  };
  CoverGrid grid = town();
  const Case cases[] = {
      // The first free cell in ring scan order, not the nearest one.
      {"goal inside a building", {200, 420}, centre(7, 32), centre(4, 29)},
      {"goal in a courtyard ends at its main root", {100, 420}, centre(22, 22), grid.snap_to_main(270, 270)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = grid.find_path(c.start.x, c.start.z, c.goal.x, c.goal.z);
    ASSERT_FALSE(path.empty());
    expect_point(path.back(), c.expected_end);
    for (const GroundPoint& p : path) EXPECT_FALSE(in_courtyard(p));
  }
}

TEST(CoverPaths, StartInACourtyardLeavesFromItsRoot) {
  CoverGrid grid = town();
  const GroundPoint root = grid.snap_to_main(270, 270);
  EXPECT_FALSE(in_courtyard(root));
  const auto from_courtyard = grid.find_path(270, 270, 100, 420);
  const auto from_root = grid.find_path(root.x, root.z, 100, 420);
  ASSERT_FALSE(from_courtyard.empty());
  ASSERT_EQ(from_courtyard.size(), from_root.size());
  for (std::size_t k = 0; k < from_root.size(); ++k) expect_point(from_courtyard[k], from_root[k]);

  // Both ends inside: the search stays there.
  const auto inside = grid.find_path(250, 250, 290, 290);
  ASSERT_FALSE(inside.empty());
  for (const GroundPoint& p : inside) EXPECT_TRUE(in_courtyard(p));
  expect_point(inside.back(), {290, 290});
}

// An island (cells 30..34 on both axes) in a ring of water two cells wide; one water cell holds a building.
TEST(CoverPaths, WaterBlocksPathsAndIslandGoalsSnapToTheMainRegion) {
  MapData map;
  map.size_m = 480.0;
  map.water_res = 40;  // water cells of 12 m, one per path cell
  map.water_data.assign(40 * 40, 0);
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) {
      const int ring = std::max(std::abs(i - 32), std::abs(j - 32));
      if (ring == 3 || ring == 4) map.water_data[static_cast<std::size_t>(j * 40 + i)] = 200;
    }
  }
  CoverGrid grid = city_grid({cells_box(28, 32, 28, 32)});
  grid.mark_water(&map);
  grid.mark_water(nullptr);
  grid.compute_main_component();

  EXPECT_FALSE(grid.segment_clear(centre(26, 32).x, centre(26, 32).z, centre(32, 32).x, centre(32, 32).z));
  EXPECT_TRUE(grid.astar.is_solid(29, 32));
  EXPECT_TRUE(grid.astar.is_solid(28, 32));
  EXPECT_FALSE(grid.astar.is_solid(32, 32));
  EXPECT_FALSE(grid.in_main_component(centre(32, 32).x, centre(32, 32).z));

  const GroundPoint island = centre(32, 32);
  const GroundPoint shore = grid.snap_to_main(island.x, island.z);
  EXPECT_TRUE(grid.in_main_component(shore.x, shore.z));
  const auto path = grid.find_path(100, 100, island.x, island.z);
  ASSERT_FALSE(path.empty());
  expect_point(path.back(), shore);
  // On the island itself the search stays there.
  const auto on_island = grid.find_path(centre(30, 30).x, centre(30, 30).z, island.x + 1, island.z + 1);
  ASSERT_EQ(on_island.size(), 1u);
  expect_point(on_island[0], {island.x + 1, island.z + 1});
}

TEST(CoverPaths, UnreachableGoals) {
  // Without regions the search itself finds the courtyard closed.
  CoverGrid grid = city_grid({cells_box(19, 19, 25, 19), cells_box(19, 25, 25, 25), cells_box(19, 20, 19, 24),
                              cells_box(25, 20, 25, 24)});
  EXPECT_TRUE(grid.in_main_component(270, 270));
  expect_point(grid.snap_reachable(270, 270), {270, 270});
  expect_point(grid.snap_to_main(270, 270), {270, 270});
  EXPECT_TRUE(grid.find_path(100, 100, 270, 270).empty());

  // A grid without a free cell has no main region and no roots.
  CoverGrid solid = city_grid({cells_box(0, 0, 40, 40)});
  solid.compute_main_component();
  EXPECT_EQ(solid.main_id, -1);
  EXPECT_TRUE(solid.find_path(100, 100, 300, 300).empty());
  expect_point(solid.snap_to_main(100, 100), {100, 100});
  EXPECT_TRUE(solid.find_path(100, 100, 101, 101).empty());
}

TEST(CoverPaths, SnappingToFreeAndMainCells) {
  CoverGrid grid = town();
  struct Case {
    const char* name;
    GroundPoint got, expected;
  };
  const Case cases[] = {
      {"free point gives its cell centre", grid.nearest_free_point(100, 100), centre(8, 8)},
      {"blocked point gives the nearest free cell", grid.nearest_free_point(90, 390), centre(7, 29)},
      {"too few rings leave it", grid.nearest_free_point(90, 390, 2), {90, 390}},
      {"main point stays", grid.snap_reachable(100, 100), {100, 100}},
      {"courtyard beyond the rings stays", grid.snap_reachable(270, 270, 3), {270, 270}},
      {"courtyard within the rings", grid.snap_reachable(270, 270, 4), centre(22, 18)},
      {"main free point stays", grid.snap_to_main(101, 99), {101, 99}},
      {"blocked point goes to its root", grid.snap_to_main(centre(7, 34).x, centre(7, 34).z), centre(7, 35)},
      // Four roots three steps away: the wave that started from the lowest cell index arrives first.
      {"equal roots go to the earlier wave", grid.snap_to_main(centre(7, 32).x, centre(7, 32).z), centre(7, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_point(c.got, c.expected);
  }
}

// Every leg of a path runs through free cells only, and the path ends at the exact goal when it is free.
TEST(CoverPaths, RandomPathsNeverCrossBlockedCells) {
  CoverGrid grid = town();
  ASSERT_GT(grid.astar.landmark_count(), 0);  // the searches run with the main region's landmarks
  Rng rng(77);
  int found = 0;
  for (int query = 0; query < 300; ++query) {
    const GroundPoint start{rng.randf() * 480.0, rng.randf() * 480.0};
    const GroundPoint goal{rng.randf() * 480.0, rng.randf() * 480.0};
    const auto path = grid.find_path(start.x, start.z, goal.x, goal.z);
    if (path.empty()) continue;
    ++found;
    const GroundPoint start_centre = grid.nearest_free_point(start.x, start.z, 13);
    EXPECT_TRUE(grid.segment_clear(start.x, start.z, path[0].x, path[0].z) ||
                grid.segment_clear(start_centre.x, start_centre.z, path[0].x, path[0].z) ||
                !grid.in_main_component(start.x, start.z));
    for (std::size_t k = 1; k < path.size(); ++k) {
      EXPECT_TRUE(grid.segment_clear(path[k - 1].x, path[k - 1].z, path[k].x, path[k].z)) << query;
    }
    const bool goal_cell_free = grid.segment_clear(goal.x, goal.z, goal.x, goal.z);
    if (goal_cell_free && grid.in_main_component(goal.x, goal.z)) expect_point(path.back(), goal);
  }
  EXPECT_GT(found, 200);
}

}  // namespace
}  // namespace quarn
