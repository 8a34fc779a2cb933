/*
 * Turns the four corners of an objective's zone into the mesh of its outline. An edge is cut into
 * pieces, both ends of a piece are set on the ground height sampled there, and the quads of the
 * band and the tube go into one MeshBuilder. The outline takes plain corner points and a height
 * function, so it can be built without an objective or a map. Nothing is kept between calls.
 */
#include "world/objective_marker.h"

#include <algorithm>
#include <cmath>

#include "sim/game.h"
#include "sim/objective.h"

namespace quarn {

namespace {

const glm::vec4 WHITE{1.0f};

// Two triangles (a, b, c) and (a, c, d) with one normal; the corners run counter-clockwise seen from
// the side the normal points to.
void _obj_quad(MeshBuilder& sink, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
               const glm::vec3& d, const glm::vec3& normal) {
  sink.add_quad(a, b, c, d, WHITE, WHITE, WHITE, WHITE, normal, normal, normal, normal);
}

}  // namespace

std::array<GroundPoint, 4> _zone_corners_world(const Objective& objective) {
  return Game::objective_zone_corners(objective);
}

// Height is sampled only at the ends of a piece, so short pieces let the outline follow the
// ground. 100 m gives ceil(100 / 28) = 4 pieces of 25 m; 20 m still gives 2, so that its middle is
// sampled too.
int outline_pieces(double length) {
  return std::max(2, static_cast<int>(std::ceil(length / ObjectiveMarkerShape::PIECE_LENGTH)));
}

CpuMesh objective_outline_mesh(const std::array<GroundPoint, 4>& corners, const GroundHeight& ground) {
  using Shape = ObjectiveMarkerShape;
  MeshBuilder builder;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const GroundPoint& from = corners[k];
    // The modulo joins the last corner to the first and closes the loop.
    const GroundPoint& to = corners[(k + 1) % corners.size()];
    const double length = std::hypot(to.x - from.x, to.z - from.z);
    // This also keeps `length` away from zero in the divisions below when two corners coincide.
    if (length < Shape::MIN_EDGE) continue;
    const glm::vec3 t(static_cast<float>((to.x - from.x) / length), 0.0f,
                      static_cast<float>((to.z - from.z) / length));
    // This equals up x t. The corner order of the quads below relies on its sign: flipping it
    // would turn their winding against their normals.
    const glm::vec3 s(t.z, 0.0f, -t.x);
    const int pieces = outline_pieces(length);
    for (int p = 0; p < pieces; ++p) {
      const double f0 = static_cast<double>(p) / pieces;
      const double f1 = static_cast<double>(p + 1) / pieces;
      const GroundPoint e0{from.x + (to.x - from.x) * f0, from.z + (to.z - from.z) * f0};
      const GroundPoint e1{from.x + (to.x - from.x) * f1, from.z + (to.z - from.z) * f1};
      const glm::vec3 g0(e0.x, ground(e0.x, e0.z), e0.z);
      const glm::vec3 g1(e1.x, ground(e1.x, e1.z), e1.z);
      const auto at = [&](const glm::vec3& g, float side, float lift) { return g + s * side + up * lift; };
      // Each quad runs counter-clockwise as seen from the side it faces.
      const float band = Shape::BAND_HALF_WIDTH;
      _obj_quad(builder, at(g0, band, Shape::BAND_LIFT), at(g0, -band, Shape::BAND_LIFT),
                at(g1, -band, Shape::BAND_LIFT), at(g1, band, Shape::BAND_LIFT), up);
      const float w = Shape::TUBE_HALF_WIDTH;
      const glm::vec3 b0l = at(g0, -w, Shape::TUBE_BOTTOM), b0r = at(g0, w, Shape::TUBE_BOTTOM);
      const glm::vec3 b1l = at(g1, -w, Shape::TUBE_BOTTOM), b1r = at(g1, w, Shape::TUBE_BOTTOM);
      const glm::vec3 t0l = at(g0, -w, Shape::TUBE_TOP), t0r = at(g0, w, Shape::TUBE_TOP);
      const glm::vec3 t1l = at(g1, -w, Shape::TUBE_TOP), t1r = at(g1, w, Shape::TUBE_TOP);
      // Top, bottom and the two sides. The ends stay open because the next piece of the edge
      // starts at the same end point and height.
      _obj_quad(builder, t0r, t0l, t1l, t1r, up);
      _obj_quad(builder, b0r, b1r, b1l, b0l, -up);
      _obj_quad(builder, b1r, b0r, t0r, t1r, s);
      _obj_quad(builder, b0l, b1l, t1l, t0l, -s);
    }
  }
  return builder.build_mesh();
}

}  // namespace quarn
