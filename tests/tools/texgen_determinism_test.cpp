// The textures and sky panoramas are generated at build time; a fresh run must give the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator_run.h"

namespace quarn {
namespace {

const std::vector<std::string> GENERATED_FILES = {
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
  expect_fresh_run_equals_build(QUARN_TEXGEN_PATH, "", GENERATED_FILES);
}

TEST(TexgenTest, RefusesAMissingArgument) {
  expect_refuses_no_arguments(QUARN_TEXGEN_PATH);
}

}  // namespace
}  // namespace quarn
