// The map loader on any map file: a file it cannot use falls back to the legacy map, and whatever it
// keeps is a grid of real heights the battle can read.
#include <cmath>

#include "core/files.h"
#include "fuzz_check.h"
#include "scratch_dir.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using fuzzing::check;

// A data folder with the test fixtures' legacy map and roster; the input becomes maps/fuzz/map.json.
const fs::path& data_root() {
  static const fuzzing::ScratchDir dir;
  static const bool copied = [] {
    fs::copy(fuzzing::source_path("tests/fixtures/maps/data"), dir.path() / "data");
    fs::create_directories(dir.path() / "maps" / "fuzz");
    return true;
  }();
  (void)copied;
  return dir.path();
}

void check_loaded(const MapData& map) {
  check(map.HS >= 2, "grid edge below 2");
  check(map.H.size() == static_cast<std::size_t>(map.HS) * static_cast<std::size_t>(map.HS), "grid size");
  for (const float h : map.H) check(std::isfinite(h), "a height that is not a number");
  check(std::isfinite(map.size_m) && map.size_m > 0.0, "map size");
  check(map.is_legacy == (map.map_id == "legacy"), "legacy flag");
  for (const double at : {-100.0, 0.0, 0.5, map.size_m / 3.0, map.size_m, map.size_m * 2.0}) {
    check(std::isfinite(map.gy(at, map.size_m - at)), "a ground height that is not a number");
    (void)map.is_water(at, at);
  }
  check(map.tree_n >= 0 && static_cast<std::size_t>(map.tree_n) * MapData::TREE_STRIDE <= map.trees.size(), "tree count");
  check(map.colors.size() >= static_cast<std::size_t>(map.building_count()) * MapData::COLOR_STRIDE, "colours");
  for (int bid = 0; bid < map.building_count(); ++bid) {
    const int style = map.building_style(bid);
    check(style >= 0 && style <= 4, "facade style");
  }
}

}  // namespace
}  // namespace quarn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  const auto& root = data_root();
  check(write_file_atomic(root / "maps" / "fuzz" / "map.json", fuzzing::text_of(data, size)).ok, "writing the input");
  MapData map;
  check(map.load_all_from(root, "fuzz").ok, "the legacy map did not load");
  check_loaded(map);
  return 0;
}
