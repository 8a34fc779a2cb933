/*
 * Picks the usable objectives out of a loaded map's metadata and settles which point a picture
 * looks at.
 */
#include "map_points.h"

#include "sim/map_data.h"

namespace quarn::pictures {

std::vector<MapPoint> objectives_of(const MapData& map) {
  std::vector<MapPoint> found;
  if (!map.meta.objectives) return found;
  for (const MapObjective& entry : *map.meta.objectives) {
    if (!entry.x || !entry.z) continue;
    MapPoint point{entry.name.value_or(""), {*entry.x, *entry.z}};
    // A missing, zero or negative radius keeps the default of 160.
    if (entry.r && *entry.r > 0.0) point.radius = *entry.r;
    found.push_back(point);
  }
  return found;
}

// The index counts the objectives kept above, so entries without a centre shift it.
glm::dvec2 objective_centre(const MapData& map, int index) {
  const std::vector<MapPoint> points = objectives_of(map);
  if (points.empty()) return {map.size_m / 2.0, map.size_m / 2.0};
  return points[index >= 0 && static_cast<std::size_t>(index) < points.size() ? index : 0].at;
}

}  // namespace quarn::pictures
