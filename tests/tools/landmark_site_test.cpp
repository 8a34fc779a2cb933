// Landmarks go on the surveyed building of their named place.

#include "landmark_site.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/files.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

// A city folder with a few buildings around the place "Tower" at (1000, 1000) and "Square" at (5000, 5000).
class LandmarkSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quarn_landmark_site_" + std::to_string(::getpid()));
    CityExtract city;
    city.buildings = {
        {1060, 1000, 40, 30, 0.5, 310, 1200, true},   // the tower, 60 m off
        {1062, 1004, 70, 50, 0.4, 200, 3500, true},   // its podium piece: largest, at least half as high
        {1062, 1004, 90, 80, 0.4, 40, 7000, true},    // its low base: too low to set the footprint
        {1000, 1120, 30, 30, 0.0, 460, 900, true},    // far taller, twice as far
        {1000, 1160, 30, 30, 0.0, 300, 900, true},    // as high, beyond 150 m
        {5040, 5000, 30, 20, 1.2, 12, 600, false},    // the only sizeable building near the square
        {5000, 5060, 200, 40, 0.2, 15, 8000, false},  // the largest near the square
    };
    write_file_atomic(folder_ / "extract.qcx", encode_city_extract(city));
    write_file_atomic(folder_ / "places.json",
                      R"({"places": {"Tower": {"x": 1000, "z": 1000}, "Square": {"x": 5000, "z": 5000}}})");
    std::string error;
    auto loaded = CitySource::load(folder_, &error);
    ASSERT_TRUE(loaded) << error;
    source_.emplace(std::move(*loaded));
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  std::optional<CitySource> source_;
};

TEST_F(LandmarkSiteTest, StandsOnTheBuildingClosestInHeightWithTheFootprintOfItsLargestHighPiece) {
  const LandmarkSite site = find_landmark_site({"tower", "Tower", 300, 60, 60, 1.25}, *source_);
  EXPECT_EQ(site.at.x, 1060);
  EXPECT_EQ(site.at.z, 1000);
  EXPECT_DOUBLE_EQ(site.w, 70 / 1.25);
  EXPECT_DOUBLE_EQ(site.d, 50 / 1.25);
  EXPECT_DOUBLE_EQ(site.rot, 0.4);
  const Json entry = site.entry();
  EXPECT_EQ(entry["kind"], "tower");
  EXPECT_DOUBLE_EQ(entry["rot"].get<double>(), -0.4);  // landmarks turn the other way
  EXPECT_DOUBLE_EQ(entry["h"].get<double>(), 300);
  // The site holds what the model's widest part stands on.
  EXPECT_TRUE(site.covers(1062 + 34, 1004, 0));
  EXPECT_FALSE(site.covers(1062 + 40, 1004 + 30, 0));
}

TEST_F(LandmarkSiteTest, FallsBackToThePlaceOrTheLargestBuildingOrFixedSizes) {
  // Nothing near the square is half as high: the place itself, the given sizes, the nearest heading.
  const LandmarkSite placed = find_landmark_site({"spire", "Square", 200, 45, 35, 1.0}, *source_);
  EXPECT_EQ(placed.at.x, 5000);
  EXPECT_EQ(placed.at.z, 5000);
  EXPECT_EQ(placed.w, 45);
  EXPECT_EQ(placed.d, 35);
  EXPECT_DOUBLE_EQ(placed.rot, 1.2);

  const LandmarkSite hall = find_landmark_site({"hall", "Square", 70, 130, 34, 1.0, false, false}, *source_);
  EXPECT_EQ(hall.at.z, 5060);
  EXPECT_EQ(hall.w, 200);

  const LandmarkSite fixed = find_landmark_site({"column", "Tower", 300, 30, 30, 1.0, true}, *source_);
  EXPECT_EQ(fixed.at.x, 1060);
  EXPECT_EQ(fixed.w, 30);
}

}  // namespace
}  // namespace quarn
