// Heights for the buildings a survey left at its default height.

#include "height_estimate.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

ExtractBuilding at(double x, double z, double area, double h, bool measured) {
  const double side = std::sqrt(area);
  return {x, z, side, side, 0, h, area, measured};
}

TEST(HeightEstimate, FollowsTheSurveyedNeighboursByFootprintElseStoreysByArea) {
  HeightRule rule;
  rule.storey = 4.0;
  rule.storeys_by_area = {{100, 1}, {1000, 3}, {1e12, 2}};
  rule.min_surveyed = 12;
  // A surveyed district of towers 50 to 145 m high on 900 m² around (500, 500), whose plainer unsurveyed
  // buildings are taken at their 30th percentile, 75 m; nothing surveyed far away.
  std::vector<ExtractBuilding> buildings;
  for (int k = 0; k < 20; ++k) buildings.push_back(at(450 + 5 * k, 500, 900, 50 + 5 * k, true));
  const ExtractBuilding tower = at(500, 520, 900, 5, false);
  const ExtractBuilding shop = at(500, 540, 90, 5, false);
  const ExtractBuilding far_shed = at(9000, 9000, 50, 5, false);
  const ExtractBuilding far_block = at(9000, 9100, 500, 5, false);
  const ExtractBuilding far_hall = at(9000, 9200, 5000, 5, false);
  buildings.insert(buildings.end(), {tower, shop, far_shed, far_block, far_hall});
  const HeightEstimate estimate(buildings, 10000, rule);

  EXPECT_EQ(estimate.height(buildings.front()), 50.0);  // surveyed: as it is
  const struct {
    const char* what;
    const ExtractBuilding& b;
    double want;
  } cases[] = {
      {"a tower-sized footprint among towers", tower, 75.0},
      {"a shop among towers: a tenth of the area, 0.45 of the height", shop, 75.0 * std::pow(0.1, 0.35)},
      {"far away and small", far_shed, 4.0},
      {"far away, middling", far_block, 12.0},
      {"far away and large", far_hall, 8.0},
  };
  for (const auto& c : cases) {
    // Within the ±15 % each position varies by.
    EXPECT_NEAR(estimate.height(c.b), c.want, 0.151 * c.want) << c.what;
  }
}

}  // namespace
}  // namespace quarn
