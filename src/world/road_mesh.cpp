#include "world/road_mesh.h"

#include <algorithm>
#include <cmath>

#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr double PAVEMENT_EXTRA = 4.6;
constexpr double PAVEMENT_LIFT = 2.05;
constexpr double ASPHALT_LIFT = 2.42;
constexpr double DASH_LIFT = 2.62;
constexpr double PAVING_LIFT = 2.25;
constexpr double PAVING_MIN_WIDTH = 3.0;
constexpr double PHASE_EPSILON = 0.001;

glm::vec3 asphalt_color(int type) {
  if (type >= 4) return {0.155f, 0.16f, 0.175f};
  if (type == 3) return {0.175f, 0.18f, 0.19f};
  return {0.2f, 0.2f, 0.21f};
}

glm::vec4 opaque(glm::vec3 color) { return {color, 1.0f}; }

// The quad across the line from `from` to `to`, `half` to either side, lifted over the ground.
void add_strip(CpuSurface& out, const MapData& map, glm::dvec2 from, glm::dvec2 to, double half,
               double lift, const glm::vec4& color) {
  const glm::dvec2 u = glm::normalize(to - from);
  const glm::dvec2 side(u.y, -u.x);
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

glm::dvec2 flat(const GroundPoint& p) { return {p.x, p.z}; }

// The quads of a ribbon: `quad`(from, to, half width) per segment.
template <class Quad>
void ribbon_quads(const std::vector<GroundPoint>& points, double width, Quad&& quad) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::dvec2 a = flat(points[i]);
    const glm::dvec2 b = flat(points[i + 1]);
    if (glm::length(b - a) < RoadMesh::MIN_SEGMENT) continue;
    quad(a, b, width / 2.0);
  }
}

// The quads of a dashed line, likewise.
template <class Quad>
void dash_quads(const std::vector<GroundPoint>& points, double dash, double gap, double thickness, Quad&& quad) {
  bool in_dash = true;
  double carry = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::dvec2 a = flat(points[i]);
    const glm::dvec2 b = flat(points[i + 1]);
    const double length = glm::length(b - a);
    if (length < RoadMesh::MIN_SEGMENT) continue;
    const glm::dvec2 u = (b - a) / length;
    double position = 0.0;
    while (position < length) {
      const double phase = in_dash ? dash : gap;
      const double step = std::min(phase - carry, length - position);
      if (in_dash && step > RoadMesh::MIN_DASH_STEP) quad(a + u * position, a + u * (position + step), thickness / 2.0);
      position += step;
      carry += step;
      if (carry >= phase - PHASE_EPSILON) {
        carry = 0.0;
        in_dash = !in_dash;
      }
    }
  }
}

// Every quad of the map's roads in drawing order: `quad`(from, to, half width, lift, colour).
template <class Quad>
void road_quads(const MapData& map, const glm::vec3& pavement, Quad&& quad) {
  for (const Road& road : map.roads) {
    if (road.pts.size() < 2) continue;
    const auto lay = [&](double lift, const glm::vec4& color) {
      return [&quad, lift, color](glm::dvec2 from, glm::dvec2 to, double half) { quad(from, to, half, lift, color); };
    };
    if (road.t >= 1) {
      ribbon_quads(road.pts, road.w + PAVEMENT_EXTRA, lay(PAVEMENT_LIFT, opaque(pavement)));
      ribbon_quads(road.pts, road.w, lay(ASPHALT_LIFT, opaque(asphalt_color(road.t))));
      if (road.t >= 2) {
        const glm::vec3 mark = road.t == 4 ? glm::vec3(0.78f, 0.78f, 0.74f) : glm::vec3(0.82f, 0.76f, 0.52f);
        dash_quads(road.pts, RoadMesh::DASH_LENGTH, road.t == 2 ? 4.8 : 5.6, RoadMesh::DASH_THICKNESS,
                   lay(DASH_LIFT, opaque(mark)));
      }
    } else {
      ribbon_quads(road.pts, std::max(PAVING_MIN_WIDTH, road.w), lay(PAVING_LIFT, opaque({0.42f, 0.4f, 0.37f})));
    }
  }
}

}  // namespace

void RoadMesh::_add_ribbon(CpuSurface& out, const MapData& map, const std::vector<GroundPoint>& points,
                           double width, double lift, const glm::vec4& color) {
  ribbon_quads(points, width,
               [&](glm::dvec2 from, glm::dvec2 to, double half) { add_strip(out, map, from, to, half, lift, color); });
}

void RoadMesh::_add_dashes(CpuSurface& out, const MapData& map, const std::vector<GroundPoint>& points,
                           double lift, const glm::vec4& color, double dash, double gap, double thickness) {
  dash_quads(points, dash, gap, thickness,
             [&](glm::dvec2 from, glm::dvec2 to, double half) { add_strip(out, map, from, to, half, lift, color); });
}

CpuSurface RoadMesh::build(const MapData& map, const glm::vec3& pavement) {
  // Counted first: arrays of tens of megabytes grown by doubling cost more than laying the quads.
  std::size_t quads = 0;
  road_quads(map, pavement, [&quads](glm::dvec2, glm::dvec2, double, double, const glm::vec4&) { ++quads; });
  CpuSurface out;
  out.positions.reserve(quads * 4);
  out.normals.reserve(quads * 4);
  out.colors.reserve(quads * 4);
  out.indices.reserve(quads * 6);
  road_quads(map, pavement, [&](glm::dvec2 from, glm::dvec2 to, double half, double lift, const glm::vec4& color) {
    add_strip(out, map, from, to, half, lift, color);
  });
  return out;
}

}  // namespace quarn
