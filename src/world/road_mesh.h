#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "geom/mesh_builder.h"
#include "sim/footprint.h"

namespace quarn {

class MapData;

// The flat ribbons the roads are drawn with: pavement, asphalt and lane marks laid on the ground, each
// quad four shared corners (a city has half a million road triangles).
struct RoadMesh {
  static constexpr double DASH_LENGTH = 3.6;
  static constexpr double DASH_THICKNESS = 0.5;
  static constexpr double MIN_SEGMENT = 0.05;
  static constexpr double MIN_DASH_STEP = 0.15;

  // One quad per segment of `width` across the line, `lift` above the ground; bends are not mitred.
  static void _add_ribbon(CpuSurface& out, const MapData& map, const std::vector<GroundPoint>& points,
                          double width, double lift, const glm::vec4& color);
  // Dashes and gaps alternating along the whole polyline from a dash at its first point; the phase
  // and the length already run in it carry over segment joints.
  static void _add_dashes(CpuSurface& out, const MapData& map, const std::vector<GroundPoint>& points,
                          double lift, const glm::vec4& color, double dash = DASH_LENGTH, double gap = 5.2,
                          double thickness = DASH_THICKNESS);
  // Every road of the map with at least two points, in one builder; `pavement` is the style's
  // sidewalk colour. Colours stay sRGB-encoded, as the shader expects.
  static CpuSurface build(const MapData& map, const glm::vec3& pavement);
};

}  // namespace quarn
