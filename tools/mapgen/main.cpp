// mapgen: writes the packaged map files of the four battlefields into a data folder.
//   mapgen <data folder>
// The output is the same, byte for byte, on every run.

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "ground_painter.h"
#include "maps.h"

namespace fs = std::filesystem;
using namespace quarn;

namespace {

constexpr double MAP_SIZE = 20000.0;
constexpr int CITY_HEIGHT_RES = 512;
constexpr int LEGACY_HEIGHT_RES = 256;
constexpr int GRID_RES = 1024;
constexpr int GROUND_PX = 2048;
constexpr int MINIMAP_PX = 512;
constexpr int MASK_PX = 1024;
constexpr int JPEG_QUALITY = 86;

bool write(const fs::path& path, const std::string& bytes) {
  const Result r = write_file_atomic(path, bytes);
  if (!r.ok) fmt::print(stderr, "mapgen: cannot write {}: {}\n", path.string(), r.error);
  return r.ok;
}

bool write_city(const fs::path& root, const std::string& id, GroundLook (*build)(MapBuilder&)) {
  MapBuilder map(MAP_SIZE, CITY_HEIGHT_RES, GRID_RES);
  const GroundLook look = build(map);
  const fs::path dir = root / "maps" / id;
  const GroundPainter painter(map, look);
  const auto ground = painter.ground(GROUND_PX);
  const bool ok =
      write(dir / "map.json", map.map_json(true).dump()) &&
      write(dir / "roads.json", map.roads_json().dump()) &&
      write(dir / "ground.jpg", encode_jpeg(ground, GROUND_PX, JPEG_QUALITY)) &&
      write(dir / "minimap.jpg",
            encode_jpeg(shrink_rgb(ground, GROUND_PX, GROUND_PX / MINIMAP_PX), MINIMAP_PX, JPEG_QUALITY)) &&
      write(dir / "mask.png", encode_png(painter.mask(MASK_PX), MASK_PX, 4));
  fmt::print("mapgen {}: buildings={} roads={} trees={}\n", id, map.buildings().size(), map.roads().size(),
             map.trees().size());
  return ok;
}

bool write_legacy(const fs::path& root) {
  MapBuilder map(MAP_SIZE, LEGACY_HEIGHT_RES, GRID_RES);
  const GroundLook look = build_legacy(map);
  if (map.buildings().size() != LEGACY_BUILDINGS || map.roads().size() != LEGACY_ROADS) {
    fmt::print(stderr, "mapgen: the legacy map holds {} buildings and {} roads, not {} and {}\n",
               map.buildings().size(), map.roads().size(), LEGACY_BUILDINGS, LEGACY_ROADS);
    return false;
  }
  const GroundPainter painter(map, look);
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
  if (argc != 2) {
    fmt::print(stderr, "usage: mapgen <data folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const bool ok = write_legacy(root) && write_city(root, "manhattan", build_manhattan) &&
                  write_city(root, "tokyo", build_tokyo) &&
                  write_city(root, "sanfrancisco", build_sanfrancisco);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  fmt::print("mapgen: {} in {} ms\n", ok ? "done" : "failed", ms);
  return ok ? 0 : 1;
}
