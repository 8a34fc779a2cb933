#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/mesh.h"
#include "sim/footprint.h"

namespace quarn {

class MapData;
class Rng;

// Distances out from the map edge of the outer skirt's rows, before the last row at 2.4 map widths.
inline constexpr std::array<double, 8> SKIRT_ROWS = {0.0, 24.0, 70.0, 150.0, 320.0, 650.0, 1250.0, 2400.0};
inline constexpr int SKIRT_POINTS = 193;
inline constexpr int DISTANT_BOX_TRIES = 120;  // per side

// A point `d` metres out beyond side `side` (0: z < 0, 1: z > size, 2: x < 0, 3: x > size) at `along`
// metres along that side, and the point of the map edge it continues.
struct OuterPoint {
  GroundPoint at;
  GroundPoint edge;
};
OuterPoint outer_point(int side, double d, double along, double size);

// The height of an outer point: the edge's ground height blended toward `skirt_y` as it leaves the map,
// reaching it 180 m out.
double outer_height(const MapData& map, const OuterPoint& point, double d, double skirt_y);

// The four strips of the skirt around a city map in one surface, normals up, UVs of the map's images
// running on outside 0..1, every triangle facing up.
Surface outer_skirt_surface(const MapData& map, double skirt_y);

// The distant low boxes along the four sides, drawn from `rng`: transforms of the unit box.
std::vector<glm::mat4> distant_box_transforms(const MapData& map, double skirt_y, Rng& rng);

// A unit box sized in its own frame, turned by `yaw` about +y and centred at `centre`.
glm::mat4 box_instance_transform(const glm::vec3& centre, const glm::vec3& size, float yaw);

}  // namespace quarn
