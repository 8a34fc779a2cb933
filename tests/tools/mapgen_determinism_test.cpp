// The map files are generated at build time; a fresh run of the generator must give the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator_run.h"

namespace quarn {
namespace {

const std::vector<std::string> GENERATED_FILES = {
    "data/map.json",
    "data/roads.json",
    "assets/ground.jpg",
    "maps/manhattan/map.json",
    "maps/manhattan/roads.json",
    "maps/manhattan/ground.jpg",
    "maps/manhattan/minimap.jpg",
    "maps/manhattan/mask.png",
    "maps/tokyo/map.json",
    "maps/tokyo/roads.json",
    "maps/tokyo/ground.jpg",
    "maps/tokyo/minimap.jpg",
    "maps/tokyo/mask.png",
    "maps/sanfrancisco/map.json",
    "maps/sanfrancisco/roads.json",
    "maps/sanfrancisco/ground.jpg",
    "maps/sanfrancisco/minimap.jpg",
    "maps/sanfrancisco/mask.png",
};

TEST(MapgenTest, FreshRunEqualsTheBuildsFilesByteForByte) {
  expect_fresh_run_equals_build(
      QUARN_MAPGEN_PATH, std::string("\"") + QUARN_TEST_SOURCE_DIR + "/data/cities\"", GENERATED_FILES);
}

TEST(MapgenTest, RefusesAMissingArgument) {
  expect_refuses_no_arguments(QUARN_MAPGEN_PATH);
}

}  // namespace
}  // namespace quarn
