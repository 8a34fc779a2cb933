// Shapes drawn on the generator's rasters cover the cells whose centres they hold, once.

#include "raster.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

int filled(const Raster& r) {
  int n = 0;
  for (const std::uint8_t c : r.cells()) n += c != 0;
  return n;
}

TEST(Raster, NeighbouringPolygonsShareTheirEdgeWithoutGapOrOverlap) {
  // A square cut along a diagonal and across the middle, vertices on cell centres and corners.
  const std::vector<GroundPoint> square{{0, 0}, {60, 0}, {60, 60}, {0, 60}};
  const std::vector<std::vector<GroundPoint>> pieces{
      {{0, 0}, {60, 0}, {60, 60}}, {{0, 0}, {60, 60}, {30, 60}}, {{0, 0}, {30, 60}, {0, 60}}};
  Raster whole(100, 20);  // 5 m cells
  whole.fill_polygon({square}, 1);
  EXPECT_EQ(filled(whole), 12 * 12);
  std::vector<int> covered(whole.cells().size(), 0);
  for (const auto& piece : pieces) {
    Raster part(100, 20);
    part.fill_polygon({piece}, 1);
    for (std::size_t k = 0; k < covered.size(); ++k) covered[k] += part.cells()[k];
  }
  for (std::size_t k = 0; k < covered.size(); ++k) EXPECT_EQ(covered[k], whole.cells()[k]) << "cell " << k;
}

TEST(Raster, LeavesHolesOpenAndDrawsLinesToTheirWidth) {
  Raster lake(100, 10);  // 10 m cells
  lake.fill_polygon({{{0, 0}, {50, 0}, {50, 50}, {0, 50}}, {{20, 20}, {30, 20}, {30, 30}, {20, 30}}}, 7);
  EXPECT_EQ(filled(lake), 24);
  EXPECT_EQ(lake.at_point(25, 25), 0);
  EXPECT_EQ(lake.at_point(15, 25), 7);
  // Off the raster and on a polygon reaching beyond it.
  lake.fill_polygon({{{-500, 90}, {500, 90}, {500, 500}, {-500, 500}}}, 1);
  EXPECT_EQ(filled(lake), 34);

  Raster road(100, 10);
  road.draw_line({{0, 45}, {100, 45}}, 6.0, 1);  // the row of centres at z = 45 only
  EXPECT_EQ(filled(road), 10);
  road.draw_line({{0, 45}, {100, 45}}, 10.0, 1);  // and the rows at 35 and 55
  EXPECT_EQ(filled(road), 30);
}

}  // namespace
}  // namespace quarn
