#pragma once

#include <glm/glm.hpp>

#include "city_bake_style.h"

namespace quarn {

class MapData;

// A map tree as both city tools draw it: its ground point, horizontal and vertical scales and its
// canopy colours with the class tint folded in.
struct MapTreeShape {
  glm::dvec3 ground{0.0};  // x, ground height - 0.25, z
  double rot = 0.0;
  double sx = 1.0;
  double sv = 1.0;
  glm::vec4 low{0.0f};
  glm::vec4 high{0.0f};
};

// The number of map trees the packed list holds in full (tree_n, fewer when the list is short).
int map_tree_count(const MapData& map);
MapTreeShape map_tree_shape(const MapData& map, int index, const CityBakeStyle& style);

}  // namespace quarn
