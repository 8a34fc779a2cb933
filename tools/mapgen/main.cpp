// mapgen: writes the packaged map files of the four battlefields into a data folder, the three city maps
// from the surveys of the real cities in the cities folder (the repository's data/cities).
//   mapgen <data folder> <cities folder>
// The output is the same, byte for byte, on every run.

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "ground_painter.h"
#include "maps.h"
#include "real_city.h"

namespace fs = std::filesystem;
using namespace quarn;

namespace {

constexpr double MAP_SIZE = 20000.0;
constexpr int CITY_HEIGHT_RES = 512;
constexpr int LEGACY_HEIGHT_RES = 256;
constexpr int GRID_RES = 1024;
constexpr int GROUND_PX = 2048;
// Must divide GROUND_PX without remainder, as the ground image is shrunk by a whole factor: 2048 /
// 512 = 4.
constexpr int MINIMAP_PX = 512;
constexpr int MASK_PX = 1024;
constexpr int JPEG_QUALITY = 86;

// Reports a failure on stderr itself, so callers only need to pass the result on.
bool write(const fs::path& path, const std::string& bytes) {
  const Result r = write_file_atomic(path, bytes);
  if (!r.ok) fmt::print(stderr, "mapgen: cannot write {}: {}\n", path.string(), r.error);
  return r.ok;
}

// The id names both the survey folder read and the folder under maps written; plan turns the
// loaded survey into the city's layout and look.
struct City {
  const char* id;
  CityPlan (*plan)(const CitySource&);
};
constexpr City CITIES[] = {{"manhattan", manhattan_plan}, {"tokyo", tokyo_plan}, {"sanfrancisco", sanfrancisco_plan}};

void print_report(const std::string& id, const CityReport& r) {
  const SelectionCounts& s = r.selection;
  fmt::print(
      "mapgen {}: buildings={} (surveyed {}: kept {} within {:.0f} m of the battle, {} tall, {} one by one beyond; "
      "{} merged into {} block rectangles; left out {} in sparse or far blocks, {} badly fitting, {} on water or "
      "off the map, {} under landmarks; {:.1f} MB in the grids) roads={} (+{} on the ground image only) "
      "special_roads={} trees={}\n",
      id, r.buildings, r.surveyed, s.battle, s.margin, s.tall, s.beyond, s.merged_in, s.merged_out, s.left_out,
      r.bad_fit, r.off_land, r.landmarks, s.grid_bytes / (1024.0 * 1024.0), r.roads, r.ground_roads, r.special_roads,
      r.trees);
}

bool write_city(const fs::path& root, const fs::path& cities, const City& city) {
  std::string error;
  const auto source = CitySource::load(cities / city.id, &error);
  if (!source) {
    fmt::print(stderr, "mapgen {}: {}\n", city.id, error);
    return false;
  }
  const CityPlan plan = city.plan(*source);
  // Asked only after the plan is made, because making it looks places up, as manhattan_plan does
  // with Times Square. A missing name ends the city before any file is written; just the first one
  // is printed.
  if (!source->missing_places().empty()) {
    fmt::print(stderr, "mapgen {}: the city's places do not name \"{}\"\n", city.id, source->missing_places().front());
    return false;
  }
  MapBuilder map(MAP_SIZE, CITY_HEIGHT_RES, GRID_RES);
  CityReport report;
  // Fills both map and report, so it has to run before the painter draws or anything is
  // serialised.
  const GroundLook look = build_real_city(map, *source, plan, report);
  const fs::path dir = root / "maps" / city.id;
  // The painter keeps a reference to the map, which must outlive it.
  const GroundPainter painter(map, look);
  // Painted once and used twice: at full size for ground.jpg and shrunk for the minimap.
  const auto ground = painter.ground(GROUND_PX);
  // The first write that fails skips the rest, and files already written stay in place.
  const bool ok =
      write(dir / "map.json", map.map_json(true).dump()) &&
      write(dir / "roads.json", map.roads_json().dump()) &&
      write(dir / "ground.jpg", encode_jpeg(ground, GROUND_PX, JPEG_QUALITY)) &&
      write(dir / "minimap.jpg",
            encode_jpeg(shrink_rgb(ground, GROUND_PX, GROUND_PX / MINIMAP_PX), MINIMAP_PX, JPEG_QUALITY)) &&
      write(dir / "mask.png", encode_png(painter.mask(MASK_PX), MASK_PX, 4));
  // Printed even when a write failed, since the counts describe the built map and not the files.
  print_report(city.id, report);
  return ok;
}

bool write_legacy(const fs::path& root) {
  MapBuilder map(MAP_SIZE, LEGACY_HEIGHT_RES, GRID_RES);
  const GroundLook look = build_legacy(map);
  // The counts must match exactly. build_legacy tops the map up in loops that may run out of
  // attempts for buildings, so the result is checked before anything is written.
  if (map.buildings().size() != LEGACY_BUILDINGS || map.roads().size() != LEGACY_ROADS) {
    fmt::print(stderr, "mapgen: the legacy map holds {} buildings and {} roads, not {} and {}\n",
               map.buildings().size(), map.roads().size(), LEGACY_BUILDINGS, LEGACY_ROADS);
    return false;
  }
  const GroundPainter painter(map, look);
  // The legacy map goes to data and assets directly under the root, without a water grid, minimap
  // or mask.
  const bool ok =
      write(root / "data" / "map.json", map.map_json(false).dump()) &&
      write(root / "data" / "roads.json", map.roads_json().dump()) &&
      write(root / "assets" / "ground.jpg", encode_jpeg(painter.ground(GROUND_PX), GROUND_PX, JPEG_QUALITY));
  fmt::print("mapgen legacy: buildings={} roads={} trees={}\n", map.buildings().size(), map.roads().size(),
             map.trees().size());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2, a failed run with 1.
  if (argc != 3) {
    fmt::print(stderr, "usage: mapgen <data folder> <cities folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path cities = argv[2];
  const auto start = std::chrono::steady_clock::now();
  const auto ms_since = [](std::chrono::steady_clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from).count();
  };
  bool ok = write_legacy(root);
  fmt::print("mapgen legacy: {} ms\n", ms_since(start));
  for (const City& city : CITIES) {
    // One failure stops the remaining maps, yet the closing line with the total time is still
    // printed.
    if (!ok) break;
    const auto city_start = std::chrono::steady_clock::now();
    ok = write_city(root, cities, city);
    fmt::print("mapgen {}: {} ms\n", city.id, ms_since(city_start));
  }
  fmt::print("mapgen: {} in {} ms\n", ok ? "done" : "failed", ms_since(start));
  return ok ? 0 : 1;
}
