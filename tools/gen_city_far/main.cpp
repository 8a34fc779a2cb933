// gen_city_far: gives each baked city of the packaged data folder (QUARN_DATA_DIR, else the one
// assembled at build time) its far meshes, from maps/<id>/baked.res into maps/<id>/baked_lod.res.
//   gen_city_far [map id ...]     (default: manhattan tokyo sanfrancisco)
// Prints one FAR line per city (a skip line for a city never baked); exits non-zero when an id is
// refused, a baked file cannot be read or a save failed. Two runs write the same bytes.

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "city_tool_run.h"
#include "core/files.h"
#include "far_city.h"
#include "sim/map_data.h"

using namespace quarn;

int main(int argc, char** argv) {
  return run_city_tool("gen_city_far", argc, argv, [](const std::string& city_id) {
    const auto started = std::chrono::steady_clock::now();
    const auto folder = data_dir() / "maps" / city_id;
    const auto source = folder / "baked.res";
    std::error_code ec;
    if (!std::filesystem::exists(source, ec)) {
      fmt::print("FAR skip missing {}\n", source.string());
      return true;
    }
    std::string error;
    std::optional<BakedCity> city = BakedCity::load(source, &error);
    MapData map;
    const Result loaded = map.load_all(city_id);
    if (!city || !loaded) {
      fmt::print(stderr, "gen_city_far: {}: {}\n", city_id, city ? loaded.error : error);
      return false;
    }
    const FarCounts counts = add_far_meshes(*city, map, city_id);
    const auto target = folder / "baked_lod.res";
    const Result saved = city->save(target);
    if (!saved) fmt::print(stderr, "gen_city_far: cannot save {}: {}\n", target.string(), saved.error);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    fmt::print(
        "FAR {} chunks={} far_bld_chunks={} far_tree_chunks={} far_bld_verts={} far_tree_verts={} "
        "skipped={} err={} ms={} sizeMB={:.1f}\n",
        city_id, city->chunk_count(), counts.bld_chunks, counts.tree_chunks, counts.bld_verts,
        counts.tree_verts, counts.skipped, saved ? 0 : 1, ms.count(), saved ? file_size_mb(target) : 0.0);
    return saved.ok;
  });
}
