/*
 * Derives a map tree's size and colours from its packed record and from hashes of its position, so
 * the same map gives the same trees on every call.
 */
#include "map_tree_shape.h"

#include <algorithm>

#include "sim/map_data.h"
#include "world/fallback_dressing.h"
#include "world/roof_hash.h"

namespace quarn {

int map_tree_count(const MapData& map) {
  return std::max(0, std::min(map.tree_n, static_cast<int>(map.trees.size() / MapData::TREE_STRIDE)));
}

MapTreeShape map_tree_shape(const MapData& map, int index, const CityBakeStyle& style) {
  // The index is not checked here: it must lie from 0 to below map_tree_count.
  const float* r = &map.trees[static_cast<std::size_t>(index) * MapData::TREE_STRIDE];
  const double x = r[0];
  const double z = r[1];
  const double scale = r[2];
  const int phase = static_cast<int>(r[4]);
  MapTreeShape tree;
  tree.ground = {x, map.gy(x, z) - 0.25, z};
  tree.rot = r[3];
  // This one hash drives both width and tint. At scale 1 a hash of 0.5 gives a width of 1.16 *
  // (0.82 + 0.18) = 1.16.
  const double t = _roof_hash(x, z, 99);
  tree.sx = 1.16 * scale * (0.82 + 0.36 * t);
  tree.sv = 1.16 * scale * (0.86 + 0.3 * _roof_hash(x, z, 98));
  const glm::dvec3 tint =
      tree_canopy_tint(phase, style.tree_colors[static_cast<std::size_t>(tree_class(phase))], t);
  const glm::dvec3 low = glm::dvec3(0.14, 0.28, 0.12) * tint;
  const glm::dvec3 high = glm::dvec3(0.34, 0.54, 0.2) * tint;
  tree.low = rgb(low.r, low.g, low.b);
  tree.high = rgb(high.r, high.g, high.b);
  return tree;
}

}  // namespace quarn
