#include "sim/pathgrid.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/rng.h"

namespace quarn {
namespace {

// A grid drawn as text rows, row j = 0 first; '#' is solid.
PathGrid grid_from(const std::vector<std::string>& rows) {
  PathGrid grid;
  grid.setup(static_cast<int>(rows.size()));
  for (std::size_t j = 0; j < rows.size(); ++j) {
    for (std::size_t i = 0; i < rows[j].size(); ++i) {
      grid.set_solid(static_cast<int>(i), static_cast<int>(j), rows[j][i] == '#');
    }
  }
  return grid;
}

// Walks the path cell by cell; fails on a solid cell, a cut corner or a jump off one line.
::testing::AssertionResult walkable(const PathGrid& grid, const std::vector<GridCell>& path, GridCell start,
                                    GridCell goal) {
  if (path.empty()) return ::testing::AssertionSuccess();
  if (!(path.front() == start) || !(path.back() == goal)) {
    return ::testing::AssertionFailure() << "path does not join start and goal";
  }
  for (std::size_t k = 1; k < path.size(); ++k) {
    const int dx = path[k].i - path[k - 1].i;
    const int dy = path[k].j - path[k - 1].j;
    if ((dx == 0 && dy == 0) || (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy))) {
      return ::testing::AssertionFailure() << "segment " << k << " is not straight or diagonal";
    }
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    GridCell at = path[k - 1];
    while (!(at == path[k])) {
      if (sx != 0 && sy != 0 && (grid.is_solid(at.i + sx, at.j) || grid.is_solid(at.i, at.j + sy))) {
        return ::testing::AssertionFailure() << "corner cut at " << at.i << "," << at.j;
      }
      at = {at.i + sx, at.j + sy};
      if (grid.is_solid(at.i, at.j)) {
        return ::testing::AssertionFailure() << "solid cell " << at.i << "," << at.j << " crossed";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PathGrid, NoDiagonalPastASolidSideCell) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    GridCell start, goal;
    double length;  // 0: no path
  };
  const Case cases[] = {
      {"open diagonal", {"...", "...", "..."}, {0, 0}, {2, 2}, 2 * std::sqrt(2.0)},
      {"one side solid", {".#", ".."}, {0, 0}, {1, 1}, 2.0},
      {"both sides solid", {".#", "#."}, {0, 0}, {1, 1}, 0.0},
      {"gap between diagonal walls", {"..#..", "..#..", "...#.", "...#.", "...#."}, {0, 0}, {4, 0}, 0.0},
      {"around a wall end", {"..#..", "..#..", "..#..", ".....", "....."}, {0, 0}, {4, 0},
       4 + 2 * std::sqrt(2.0) + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PathGrid grid = grid_from(c.rows);
    for (const bool jump : {true, false}) {
      const auto path = jump ? grid.find(c.start, c.goal) : grid.find_plain(c.start, c.goal);
      EXPECT_TRUE(walkable(grid, path, c.start, c.goal));
      if (c.length == 0.0) {
        EXPECT_TRUE(path.empty());
      } else {
        EXPECT_NEAR(PathGrid::path_length(path), c.length, 1e-4);
      }
    }
  }
}

TEST(PathGrid, SolidOrOutsideEndsGiveNoPath) {
  PathGrid grid = grid_from({"..#", "...", "..."});
  EXPECT_TRUE(grid.find({0, 0}, {2, 0}).empty());
  EXPECT_TRUE(grid.find({2, 0}, {0, 0}).empty());
  EXPECT_TRUE(grid.find({-1, 0}, {1, 1}).empty());
  EXPECT_TRUE(grid.find({0, 0}, {3, 1}).empty());
  const auto same = grid.find({1, 1}, {1, 1});
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0], (GridCell{1, 1}));
}

// One label for every open cell: landmarks placed anywhere, reaching what they can.
std::vector<std::int32_t> one_region(const PathGrid& grid) {
  std::vector<std::int32_t> labels;
  for (int j = 0; j < grid.side(); ++j) {
    for (int i = 0; i < grid.side(); ++i) labels.push_back(grid.is_solid(i, j) ? -1 : 0);
  }
  return labels;
}

// On random grids the jump search must find paths exactly as short as plain A*, and walkable ones, with
// the straight-line estimate alone and again with landmarks.
TEST(PathGrid, JumpSearchMatchesPlainAStarOnRandomGrids) {
  Rng rng(2024);
  const auto random_cell = [&](int side) {
    return GridCell{static_cast<int>(rng.randi() % static_cast<unsigned>(side)),
                    static_cast<int>(rng.randi() % static_cast<unsigned>(side))};
  };
  for (int round = 0; round < 60; ++round) {
    const int side = 8 + static_cast<int>(rng.randi() % 56);
    const float density = 0.05f + 0.4f * rng.randf();
    PathGrid grid;
    grid.setup(side);
    for (int j = 0; j < side; ++j) {
      for (int i = 0; i < side; ++i) grid.set_solid(i, j, rng.randf() < density);
    }
    // Every other round adds blocks like buildings, whose corners the search must respect.
    for (int block = 0; round % 2 == 1 && block < side / 3; ++block) {
      const GridCell corner = random_cell(side);
      const int w = 1 + static_cast<int>(rng.randi() % 8);
      const int h = 1 + static_cast<int>(rng.randi() % 8);
      for (int j = corner.j; j < corner.j + h; ++j) {
        for (int i = corner.i; i < corner.i + w; ++i) grid.set_solid(i, j, true);
      }
    }
    // Every third round a river across the grid with one crossing forces long detours.
    if (round % 3 == 2) {
      const int river = side / 2;
      const int crossing = static_cast<int>(rng.randi() % static_cast<unsigned>(side));
      for (int j = 0; j < side; ++j) grid.set_solid(river, j, j != crossing);
    }
    for (const int landmarks : {0, 1 + round % 3}) {
      if (landmarks > 0) grid.build_landmarks(one_region(grid), 0, landmarks);
      ASSERT_EQ(grid.landmark_count(), landmarks);
      for (int query = 0; query < 40; ++query) {
        const GridCell start = random_cell(side);
        const GridCell goal = random_cell(side);
        const auto plain = grid.find_plain(start, goal);
        const double plain_length = PathGrid::path_length(plain);
        const bool plain_found = !plain.empty();
        const auto jumped = grid.find(start, goal);
        SCOPED_TRACE("round " + std::to_string(round) + " landmarks " + std::to_string(landmarks) + " query " +
                     std::to_string(query));
        ASSERT_EQ(!jumped.empty(), plain_found);
        ASSERT_NEAR(PathGrid::path_length(jumped), plain_length, 1e-3);
        ASSERT_TRUE(walkable(grid, jumped, start, goal));
      }
    }
  }
}

// Landmark distances measured before a wall opened would overstate the way through the new gap.
TEST(PathGrid, ChangingACellDropsTheLandmarks) {
  PathGrid grid = grid_from({
      ".......", "######.", ".......", ".######", ".......", "######.", ".......",
  });
  grid.build_landmarks(one_region(grid), 0, 2);
  ASSERT_EQ(grid.landmark_count(), 2);
  grid.set_solid(2, 2, false);  // already open: the landmarks stay
  EXPECT_EQ(grid.landmark_count(), 2);
  grid.set_solid(0, 1, false);
  grid.set_solid(0, 5, false);
  EXPECT_EQ(grid.landmark_count(), 0);
  const auto path = grid.find({0, 0}, {0, 6});
  EXPECT_NEAR(PathGrid::path_length(path), 6.0, 1e-9);
  EXPECT_TRUE(walkable(grid, path, {0, 0}, {0, 6}));
}

// Landmarks of one room guide searches there and leave the other room and the way between exact.
TEST(PathGrid, LandmarksOfOneRegion) {
  PathGrid grid = grid_from({
      "....#..", "..#.#..", "..#.#..", "..#....", "..#.#..", "....#..", "....#..",
  });
  std::vector<std::int32_t> labels = one_region(grid);
  for (int j = 0; j < 7; ++j) {
    for (int i = 5; i < 7; ++i) labels[static_cast<std::size_t>(j * 7 + i)] = 1;
  }
  for (const std::int32_t region : {0, 1}) {
    grid.build_landmarks(labels, region, 2);
    EXPECT_EQ(grid.landmark_count(), 2);
    const std::pair<GridCell, GridCell> queries[] = {{{1, 0}, {3, 6}}, {{5, 0}, {6, 6}}, {{0, 3}, {6, 3}}, {{6, 6}, {1, 1}}};
    for (const auto& [start, goal] : queries) {
      const double plain = PathGrid::path_length(grid.find_plain(start, goal));
      EXPECT_NEAR(PathGrid::path_length(grid.find(start, goal)), plain, 1e-9);
    }
  }
  // No cell carries the label, or only a solid one: no landmarks.
  grid.build_landmarks(labels, 2, 2);
  EXPECT_EQ(grid.landmark_count(), 0);
  labels[4] = 3;  // cell (4, 0) is solid
  grid.build_landmarks(labels, 3, 2);
  EXPECT_EQ(grid.landmark_count(), 0);
}

}  // namespace
}  // namespace quarn
