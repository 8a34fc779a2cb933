// The map files are generated at build time; a fresh run of the generator must give the same bytes.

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
  const fs::path out = fs::temp_directory_path() / ("quarn_mapgen_" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = std::string("\"") + QUARN_MAPGEN_PATH + "\" \"" + out.string() + "\" \"" +
                              QUARN_TEST_SOURCE_DIR + "/data/cities\" > /dev/null";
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

TEST(MapgenTest, RefusesAMissingArgument) {
  const std::string command = std::string("\"") + QUARN_MAPGEN_PATH + "\" > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace quarn
