#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace quarn {

class MapData;

namespace pictures {

// An objective of the map as the pictures place it: its name, centre and radius.
struct MapPoint {
  std::string name;
  glm::dvec2 at{0.0};
  double radius = 160.0;
};

// The map's objectives that give a centre, in the map's order.
std::vector<MapPoint> objectives_of(const MapData& map);
// The centre of objective `index`, the first's when out of range, the map's middle without any.
glm::dvec2 objective_centre(const MapData& map, int index);

}  // namespace pictures
}  // namespace quarn
