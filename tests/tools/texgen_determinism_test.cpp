// The textures and sky panoramas are generated at build time; a fresh run must give the same bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

const char* const GENERATED_FILES[] = {
    "assets/tex_grass.jpg",
    "assets/tex_asphalt.jpg",
    "assets/tex_dirt.jpg",
    "assets/tex_mask.jpg",
    "assets/hdri/sunset_in_the_chalk_quarry_1k.hdr",
    "assets/hdri/rogland_clear_night_1k.hdr",
    "assets/hdri/kloofendal_48d_partly_cloudy_puresky_1k.hdr",
    "assets/vfx/fire.png",
    "assets/vfx/smoke.png",
    "assets/vfx/spark.png",
    "assets/vfx/debris.png",
    "assets/vfx/dust.png",
    "assets/vfx/water.png",
    "assets/vfx/flash.png",
    "assets/vfx/muzzle.png",
    "assets/vfx/flare.png",
    "assets/vfx/ring.png",
    "assets/vfx/scorch.png",
    "assets/vfx/crater.png",
};

TEST(TexgenTest, FreshRunEqualsTheBuildsFilesByteForByte) {
  const fs::path out = fs::temp_directory_path() / ("quarn_texgen_" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command =
      std::string("\"") + QUARN_TEXGEN_PATH + "\" \"" + out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* file : GENERATED_FILES) {
    SCOPED_TRACE(file);
    const auto fresh = read_file(out / file);
    const auto built = read_file(data_dir() / file);
    ASSERT_TRUE(fresh && built);
    EXPECT_FALSE(fresh->empty());
    EXPECT_TRUE(*fresh == *built) << "sizes " << fresh->size() << " and " << built->size();
  }
  fs::remove_all(out);
}

TEST(TexgenTest, RefusesAMissingArgument) {
  const std::string command = std::string("\"") + QUARN_TEXGEN_PATH + "\" > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace quarn
