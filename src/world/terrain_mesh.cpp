/*
 * Samples the map's height function on a square grid of points and joins them with indexed
 * triangles. The index builder knows only the storage order of the points, so it serves other
 * grids stored row by row.
 */
#include "world/terrain_mesh.h"

#include <glm/geometric.hpp>

#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr double SLOPE_STEP = 30.0;  // m each side of a point for its normal

}  // namespace

// Appends, so several grids can share one index list through their bases. With 3 columns and base
// 0 the first cell has corners 0, 1, 3, 4 and gives 0 1 3 and 1 4 3 when clockwise. Fewer than two
// rows or columns add nothing.
void append_grid_triangles(std::vector<std::uint32_t>& indices, std::uint32_t base, int columns, int rows,
                           bool clockwise) {
  const auto width = static_cast<std::uint32_t>(columns);
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(j) * width + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + 1;
      const std::uint32_t c = a + width;
      const std::uint32_t d = c + 1;
      if (clockwise) {
        indices.insert(indices.end(), {a, b, c, b, d, c});
      } else {
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    }
  }
}

Surface terrain_surface(const MapData& map, int seg) {
  Surface surface;
  const auto points = static_cast<std::size_t>(seg + 1) * static_cast<std::size_t>(seg + 1);
  surface.positions.reserve(points);
  surface.normals.reserve(points);
  surface.uv0.reserve(points);
  const double size = map.size_m;
  for (int j = 0; j <= seg; ++j) {
    for (int i = 0; i <= seg; ++i) {
      const double x = static_cast<double>(i) / seg * size;
      const double z = static_cast<double>(j) / seg * size;
      // Height difference over 60 m, centred on the point. Along the map's border this asks for
      // heights up to 30 m outside it.
      const double hx = (map.gy(x + SLOPE_STEP, z) - map.gy(x - SLOPE_STEP, z)) / (2.0 * SLOPE_STEP);
      const double hz = (map.gy(x, z + SLOPE_STEP) - map.gy(x, z - SLOPE_STEP)) / (2.0 * SLOPE_STEP);
      surface.positions.emplace_back(x, map.gy(x, z), z);
      surface.normals.push_back(glm::normalize(glm::vec3(-hx, 1.0, -hz)));
      surface.uv0.emplace_back(x / size, z / size);
    }
  }
  // Along a row x grows, to the next row z grows: a clockwise turn seen from above.
  append_grid_triangles(surface.indices, 0, seg + 1, seg + 1, true);
  return surface;
}

}  // namespace quarn
