/*
 * Builds the cover, sight and path grids from a loaded map and closes the path cells whose centre
 * lies in water.
 */
#include "sim/cover.h"
#include "sim/map_data.h"

// The parts of CoverGrid that read the map data.
namespace quarn {

void CoverGrid::build_for_map(const MapData& map) {
  if (!map.is_legacy && map.meta.present) use_city_settings();
  build(map.builds, map.size_m);
  add_trees(map.trees, map.tree_n);
  mark_water(&map);
  // Regions are labelled from path_blocked, so the water cells must be closed before this call.
  compute_main_component();
}

void CoverGrid::mark_water(const MapData* map) {
  if (map == nullptr) return;
  for (int j = 0; j < GPN; ++j) {
    for (int i = 0; i < GPN; ++i) {
      auto& cell = path_blocked[static_cast<std::size_t>(j * GPN + i)];
      if (cell != 0) continue;
      const GroundPoint centre = path_centre({i, j});
      if (!map->is_water(centre.x, centre.z)) continue;
      cell = 1;
      astar.set_solid(i, j, true);
    }
  }
}

}  // namespace quarn
