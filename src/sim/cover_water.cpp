/*
 * Closes the free path cells that have water at their centre.
 */
#include "sim/cover.h"
#include "sim/map_data.h"

namespace quarn {

void CoverGrid::mark_water(const MapData* map) {
  if (map == nullptr) return;
  for (int j = 0; j < GPN; ++j) {
    for (int i = 0; i < GPN; ++i) {
      auto& cell = path_blocked[static_cast<std::size_t>(j * GPN + i)];
      if (cell != 0) continue;
      const GroundPoint centre = path_centre({i, j});
      if (!map->is_water(centre.x, centre.z)) continue;
      cell = 1;
      // find_path tests path_blocked for free cells but searches astar, so both must change
      // together.
      astar.set_solid(i, j, true);
    }
  }
}

}  // namespace quarn
