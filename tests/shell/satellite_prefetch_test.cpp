/*
 * Runs SatellitePrefetch against real PNG files in a temporary folder named after the process id.
 * The fixture writes two images and lists three cities, so one finds its first candidate, one
 * falls through to its second and one finds nothing. One test reads results through get; the other
 * covers an object never started and one destroyed right after start.
 */
#include "shell/satellite_prefetch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"
#include "platform/ui/canvas_texture.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

class SatellitePrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quarn_sat_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // The widths differ, 4 against 2, so the width alone tells which file was decoded.
    ASSERT_TRUE(RgbaImage(4, 2, {10, 20, 30, 255}).save_png(folder_ / "a_ground.png"));
    ASSERT_TRUE(RgbaImage(2, 2, {40, 50, 60, 255}).save_png(folder_ / "b_minimap.png"));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<SatellitePrefetch::Source> sources() const {
    return {{"a", {folder_ / "a_ground.png", folder_ / "a_minimap.png"}},
            {"b", {folder_ / "b_ground.png", folder_ / "b_minimap.png"}},
            {"c", {folder_ / "c_ground.png"}}};
  }

  fs::path folder_;
};

TEST_F(SatellitePrefetchTest, EachListedCityGetsItsFirstExistingImage) {
  SatellitePrefetch prefetch;
  prefetch.start(sources());
  // Asked in an order the worker does not decode in: the later city waits for its own image.
  const auto b = prefetch.get("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width(), 2);
  const auto a = prefetch.get("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 4);
  EXPECT_EQ(prefetch.get("a"), a);
  EXPECT_FALSE(prefetch.get("c"));
  EXPECT_FALSE(prefetch.get("atlantis"));
}

TEST_F(SatellitePrefetchTest, UnstartedGivesNothingAndADropMidwayJoins) {
  SatellitePrefetch idle;
  EXPECT_FALSE(idle.get("a"));
  std::vector<SatellitePrefetch::Source> many;
  // With 200 entries, decoding is probably still under way when reset destroys the object; the
  // test passes if that returns.
  for (int i = 0; i < 200; ++i) many.push_back({std::to_string(i), {folder_ / "a_ground.png"}});
  auto dropped = std::make_unique<SatellitePrefetch>();
  dropped->start(std::move(many));
  dropped.reset();
}

}  // namespace
}  // namespace quarn
