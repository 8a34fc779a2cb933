// bake_city: bakes each city map's buildings, street life and trees into maps/<id>/baked.res of the
// packaged data folder (QUARN_DATA_DIR, else the one assembled at build time).
//   bake_city [map id ...]     (default: manhattan tokyo sanfrancisco)
// Prints a STREET and a BAKE line per city; exits non-zero when an id is refused or a save failed.
// Two runs write the same bytes.

#include <fmt/format.h>

#include <chrono>

#include "city_bake.h"
#include "city_tool_run.h"
#include "core/files.h"
#include "sim/map_data.h"

using namespace quarn;

int main(int argc, char** argv) {
  return run_city_tool("bake_city", argc, argv, [](const std::string& city) {
    const auto started = std::chrono::steady_clock::now();
    MapData map;
    if (const Result loaded = map.load_all(city); !loaded) {
      fmt::print(stderr, "bake_city: {}: {}\n", city, loaded.error);
      return false;
    }
    CityBake bake = bake_city(map, city);
    fmt::print("STREET {} cars={} lamps={} furniture={} street_trees={}\n", city, bake.street.cars,
               bake.street.lamps, bake.street.furniture, bake.street.street_trees);
    const auto path = data_dir() / "maps" / city / "baked.res";
    const Result saved = bake.city.save(path);
    if (!saved) fmt::print(stderr, "bake_city: cannot save {}: {}\n", path.string(), saved.error);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    fmt::print("BAKE {} chunks={} buildings={} tier_boxes={} verts={} save_err={} size_mb={:.1f} ms={}\n",
               city, bake.city.chunk_count(), bake.buildings, bake.tier_boxes, bake.verts, saved ? 0 : 1,
               saved ? file_size_mb(path) : 0.0, ms.count());
    return saved.ok;
  });
}
