/*
 * Builds what lies beyond the edge of a square city map: a ground skirt of four strips and a
 * scatter of distant boxes standing on it. Both place a point with outer_point, which also gives
 * the map edge point it continues, and pass that to outer_height, so skirt and boxes agree on the
 * ground level. The skirt depends on the map and the base height alone, while the boxes also
 * depend on the state of the generator passed in.
 */
#include "world/outer_world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/rng.h"
#include "sim/map_data.h"
#include "world/terrain_mesh.h"

namespace quarn {

namespace {

constexpr double SKIRT_REACH = 2.4;      // the last row, in map widths out
constexpr double SKIRT_OVERLAP = 0.72;   // of the last row's distance, past each end of a side
constexpr double SKIRT_FLAT_AT = 180.0;  // m out, where the skirt reaches its base height
constexpr float BOX_SINK = 3.0f;

// The direction along side `side` and outward from it, on the ground plane.
glm::vec3 along_direction(int side) {
  return side < 2 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
}
glm::vec3 outward_direction(int side) {
  static const glm::vec3 out[4] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
  return out[side];
}

}  // namespace

// Past the ends of a side the edge point stays at the map's corner. Side 0 with d = 50 and along =
// -100 gives the point (-100, -50) and the edge (0, 0), so the ground height is never read outside
// the map.
OuterPoint outer_point(int side, double d, double along, double size) {
  const double e = std::clamp(along, 0.0, size);
  switch (side) {
    case 0:
      return {{along, -d}, {e, 0.0}};
    case 1:
      return {{along, size + d}, {e, size}};
    case 2:
      return {{-d, along}, {0.0, e}};
    default:
      return {{size + d, along}, {size, e}};
  }
}

// A smoothstep: at d = 0 the result is the edge height, which leaves no step at the map's border;
// at 90 m it is halfway and from 180 m on it is `skirt_y`.
double outer_height(const MapData& map, const OuterPoint& point, double d, double skirt_y) {
  const double k = std::clamp(d / SKIRT_FLAT_AT, 0.0, 1.0);
  const double smooth = k * k * (3.0 - 2.0 * k);
  const double edge = map.gy(point.edge.x, point.edge.z);
  return edge + (skirt_y - edge) * smooth;
}

Surface outer_skirt_surface(const MapData& map, double skirt_y) {
  const double size = map.size_m;
  // This row lies outside the fixed 2400 m row only if the map is wider than 1000 m.
  const double dmax = size * SKIRT_REACH;
  std::vector<double> rows(SKIRT_ROWS.begin(), SKIRT_ROWS.end());
  rows.push_back(dmax);
  Surface surface;
  for (int side = 0; side < 4; ++side) {
    const auto base = static_cast<std::uint32_t>(surface.positions.size());
    for (const double d : rows) {
      for (int p = 0; p < SKIRT_POINTS; ++p) {
        // For a 2000 m map dmax is 4800, so a strip runs from -3456 to 5456 m, and neighbouring
        // strips overlap around the corners.
        const double along =
            -SKIRT_OVERLAP * dmax + (size + 2.0 * SKIRT_OVERLAP * dmax) * p / (SKIRT_POINTS - 1);
        const OuterPoint point = outer_point(side, d, along, size);
        surface.positions.emplace_back(point.at.x, outer_height(map, point, d, skirt_y), point.at.z);
        surface.normals.emplace_back(0.0f, 1.0f, 0.0f);
        surface.uv0.emplace_back(point.at.x / size, point.at.z / size);
      }
    }
    // Going along and then outward turns one way on sides 0 and 3 and the other way on 1 and 2, so
    // the winding has to be chosen per side to face up.
    const bool clockwise = glm::cross(along_direction(side), outward_direction(side)).y < 0.0f;
    append_grid_triangles(surface.indices, base, SKIRT_POINTS, static_cast<int>(rows.size()), clockwise);
  }
  return surface;
}

std::vector<glm::mat4> distant_box_transforms(const MapData& map, double skirt_y, Rng& rng) {
  const double size = map.size_m;
  std::vector<glm::mat4> boxes;
  for (int side = 0; side < 4; ++side) {
    for (int attempt = 0; attempt < DISTANT_BOX_TRIES; ++attempt) {
      const double along = static_cast<double>(rng.randf()) * size;
      // The exponent crowds boxes toward the map: a draw of 0.5 gives about 450 m, not the 640 m
      // of an even spread.
      const double d = 40.0 + std::pow(static_cast<double>(rng.randf()), 1.55) * 1200.0;
      const OuterPoint point = outer_point(side, d, along, size);
      // The edge point decides, so no box stands behind a stretch of water at the border. A
      // skipped try has used two draws and is not repeated, so a side can get fewer than 120
      // boxes.
      if (map.is_water(point.edge.x, point.edge.z)) continue;
      const double base = outer_height(map, point, d, skirt_y);
      const float width = rng.randf_range(26.0f, 78.0f);
      const float depth = rng.randf_range(24.0f, 70.0f);
      float height = rng.randf_range(14.0f, 54.0f);
      if (rng.randf() < 0.1f) height *= rng.randf_range(1.6f, 2.8f);
      const float yaw = rng.randf_range(-0.4f, 0.4f);
      // The box reaches 3 m below the ground height at its centre, which hides its underside where
      // the ground falls away.
      const glm::vec3 centre(point.at.x, base + height / 2.0f - BOX_SINK, point.at.z);
      boxes.push_back(box_instance_transform(centre, {width, height, depth}, yaw));
    }
  }
  return boxes;
}

// The calls multiply on the right, so a vertex is scaled first, then turned, then moved. Scaling
// after the turn would shear the box.
glm::mat4 box_instance_transform(const glm::vec3& centre, const glm::vec3& size, float yaw) {
  glm::mat4 transform = glm::translate(glm::mat4(1.0f), centre);
  transform = glm::rotate(transform, yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  return glm::scale(transform, size);
}

}  // namespace quarn
