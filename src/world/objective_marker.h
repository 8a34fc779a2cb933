#pragma once

#include <array>
#include <functional>

#include "geom/mesh_builder.h"
#include "sim/footprint.h"

namespace quarn {

struct Objective;

// The shape of an objective marker: an outline wall along the zone's edges, a beacon at each corner
// and a tall pole at the centre, so that the zone reads from any camera height.
struct ObjectiveMarkerShape {
  static constexpr double MIN_EDGE = 0.5;  // m; shorter edges draw nothing
  static constexpr double PIECE_LENGTH = 28.0;
  static constexpr float BAND_HALF_WIDTH = 8.0f;
  static constexpr float BAND_LIFT = 6.0f;
  static constexpr float TUBE_HALF_WIDTH = 2.2f;
  static constexpr float TUBE_BOTTOM = 5.0f;
  static constexpr float TUBE_TOP = 21.0f;
  static constexpr float BEACON_SIDE = 9.0f;
  static constexpr float BEACON_HEIGHT = 86.0f;
  static constexpr float POLE_RADIUS = 4.0f;
  static constexpr float POLE_HEIGHT = 170.0f;
  static constexpr int POLE_SIDES = 12;
};

// Ground height at (x, z).
using GroundHeight = std::function<double(double, double)>;

// The four ground corners: the rotated zone, else the square of half side r.
std::array<GroundPoint, 4> _zone_corners_world(const Objective& objective);
// Pieces of an edge of that length: at least two, none longer than 28 m.
int outline_pieces(double length);
// Every piece of every edge: a flat band 16 m wide 6 m above the ground and an open tube 4.4 m wide
// from 5 m to 21 m, each end on its own ground height.
CpuMesh objective_outline_mesh(const std::array<GroundPoint, 4>& corners, const GroundHeight& ground);

}  // namespace quarn
