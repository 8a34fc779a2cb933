/*
 * Lays the map's roads on the ground as flat coloured quads gathered in one CpuSurface.
 * RoadMesh::build first reserves room from quad_bound, then sends a road's polyline through
 * _add_ribbon for its surfaces and through _add_dashes for its lane marks; both write their quads
 * with add_strip. The layers overlap in plan and are kept apart only by their lifts. Type 0 and
 * below gets a single paved ribbon, type 1 adds asphalt over pavement, and type 2 and up has lane
 * marks as well.
 */
#include "world/road_mesh.h"

#include <algorithm>
#include <cmath>

#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
// Added to the full width, so 2.3 m of pavement shows on either side of the asphalt.
constexpr double PAVEMENT_EXTRA = 4.6;
// The lifts must keep their order, pavement below paving below asphalt below dashes, with a gap
// between them. Equal heights would make overlapping layers flicker.
constexpr double PAVEMENT_LIFT = 2.05;
constexpr double ASPHALT_LIFT = 2.42;
constexpr double DASH_LIFT = 2.62;
constexpr double PAVING_LIFT = 2.25;
constexpr double PAVING_MIN_WIDTH = 3.0;
constexpr double PHASE_EPSILON = 0.001;

// Types 1 and 2 share the lightest grey; higher types are darker.
glm::vec3 asphalt_color(int type) {
  if (type >= 4) return {0.155f, 0.16f, 0.175f};
  if (type == 3) return {0.175f, 0.18f, 0.19f};
  return {0.2f, 0.2f, 0.21f};
}

glm::vec4 opaque(glm::vec3 color) { return {color, 1.0f}; }

// The gap between lane dashes on a road of type 2 and up.
double dash_gap(int type) { return type == 2 ? 4.8 : 5.6; }

// The quad across the line from `from` to `to`, `half` to either side, lifted over the ground.
void add_strip(CpuSurface& out, const MapData& map, glm::dvec2 from, glm::dvec2 to, double half,
               double lift, const glm::vec4& color) {
  // The two points must differ, since normalising a zero vector gives NaN. Both callers ensure it
  // by dropping short segments and short dash steps.
  const glm::dvec2 u = glm::normalize(to - from);
  const glm::dvec2 side(u.y, -u.x);
  // Height is read on the centre line only, so a strip is level across its width and slopes only
  // along it.
  const auto y0 = static_cast<float>(map.gy(from.x, from.y) + lift);
  const auto y1 = static_cast<float>(map.gy(to.x, to.y) + lift);
  const auto at = [&](glm::dvec2 p, float y) { return glm::vec3(static_cast<float>(p.x), y, static_cast<float>(p.y)); };
  const auto first = static_cast<std::uint32_t>(out.positions.size());
  for (const glm::vec3& corner : {at(from + side * half, y0), at(from - side * half, y0), at(to - side * half, y1),
                                  at(to + side * half, y1)}) {
    out.positions.push_back(corner);
    out.normals.push_back(UP);
    out.colors.push_back(color);
  }
  // Counter-clockwise from above, stored clockwise: the renderer's front faces up.
  for (const std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) out.indices.push_back(first + k);
}

// Puts the ground z into the vector's y; add_strip turns it back.
glm::dvec2 flat(const GroundPoint& p) { return {p.x, p.z}; }

// Room for every quad the roads can make, so that arrays of tens of megabytes are not grown by
// doubling: a quad per segment and ribbon, and for the dashes one more than the line's length holds,
// plus one for each joint a dash runs across.
std::size_t quad_bound(const MapData& map) {
  // A type 2 road of 100 m in 3 segments counts 6 ribbon quads and 3 + 1 + floor(100 / 8.4) = 15
  // for dashes, 21 in all. The branches must follow those of build; a low count would only cost
  // regrowth, not wrong geometry.
  std::size_t quads = 0;
  for (const Road& road : map.roads) {
    if (road.pts.size() < 2) continue;
    const std::size_t segments = road.pts.size() - 1;
    if (road.t < 1) {
      quads += segments;
      continue;
    }
    quads += 2 * segments;
    if (road.t < 2) continue;
    double length = 0.0;
    for (std::size_t i = 0; i < segments; ++i) length += glm::length(flat(road.pts[i + 1]) - flat(road.pts[i]));
    quads += segments + 1 + static_cast<std::size_t>(length / (RoadMesh::DASH_LENGTH + dash_gap(road.t)));
  }
  return quads;
}

}  // namespace

void RoadMesh::_add_ribbon(CpuSurface& out, const MapData& map, const std::vector<GroundPoint>& points,
                           double width, double lift, const glm::vec4& color) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::dvec2 a = flat(points[i]);
    const glm::dvec2 b = flat(points[i + 1]);
    // Repeated or almost equal points have no usable direction, so they draw nothing.
    if (glm::length(b - a) < MIN_SEGMENT) continue;
    add_strip(out, map, a, b, width / 2.0, lift, color);
  }
}

void RoadMesh::_add_dashes(CpuSurface& out, const MapData& map, const std::vector<GroundPoint>& points,
                           double lift, const glm::vec4& color, double dash, double gap, double thickness) {
  bool in_dash = true;
  // Length already run in the current dash or gap. With dash 3.6 and gap 4.8, a first segment of
  // 10 m ends 1.6 m into its second dash, and the next segment draws the remaining 2 m.
  double carry = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::dvec2 a = flat(points[i]);
    const glm::dvec2 b = flat(points[i + 1]);
    const double length = glm::length(b - a);
    if (length < MIN_SEGMENT) continue;
    const glm::dvec2 u = (b - a) / length;
    double position = 0.0;
    while (position < length) {
      const double phase = in_dash ? dash : gap;
      // The step ends at whichever comes first, the end of the phase or the end of the segment.
      const double step = std::min(phase - carry, length - position);
      // Slivers are not drawn, but their length still counts below, so the rhythm of the line is
      // kept.
      if (in_dash && step > MIN_DASH_STEP) {
        add_strip(out, map, a + u * position, a + u * (position + step), thickness / 2.0, lift, color);
      }
      position += step;
      carry += step;
      // The tolerance ends a phase that rounding left just short. Without it the next step could
      // be too small to move `position` on.
      if (carry >= phase - PHASE_EPSILON) {
        carry = 0.0;
        in_dash = !in_dash;
      }
    }
  }
}

CpuSurface RoadMesh::build(const MapData& map, const glm::vec3& pavement) {
  CpuSurface out;
  const std::size_t quads = quad_bound(map);
  out.positions.reserve(quads * 4);
  out.normals.reserve(quads * 4);
  out.colors.reserve(quads * 4);
  out.indices.reserve(quads * 6);
  for (const Road& road : map.roads) {
    if (road.pts.size() < 2) continue;
    if (road.t >= 1) {
      _add_ribbon(out, map, road.pts, road.w + PAVEMENT_EXTRA, PAVEMENT_LIFT, opaque(pavement));
      _add_ribbon(out, map, road.pts, road.w, ASPHALT_LIFT, opaque(asphalt_color(road.t)));
      if (road.t >= 2) {
        const glm::vec3 mark = road.t == 4 ? glm::vec3(0.78f, 0.78f, 0.74f) : glm::vec3(0.82f, 0.76f, 0.52f);
        _add_dashes(out, map, road.pts, DASH_LIFT, opaque(mark), DASH_LENGTH, dash_gap(road.t));
      }
    } else {
      _add_ribbon(out, map, road.pts, std::max(PAVING_MIN_WIDTH, road.w), PAVING_LIFT,
                  opaque({0.42f, 0.4f, 0.37f}));
    }
  }
  return out;
}

}  // namespace quarn
