#pragma once

#include <algorithm>
#include <cmath>

#include "sim/digest_lists.h"

namespace quarn {

// A point on the ground plane.
struct GroundPoint {
  double x = 0.0;
  double z = 0.0;
};

// The square of the distance from p to the nearest point of the segment a-b, and the distance.
inline double squared_distance_to_segment(GroundPoint p, GroundPoint a, GroundPoint b) {
  const double sx = b.x - a.x;
  const double sz = b.z - a.z;
  const double len2 = sx * sx + sz * sz;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * sx + (p.z - a.z) * sz) / len2, 0.0, 1.0) : 0.0;
  const double dx = p.x - a.x - sx * t;
  const double dz = p.z - a.z - sz * t;
  return dx * dx + dz * dz;
}
inline double distance_to_segment(GroundPoint p, GroundPoint a, GroundPoint b) {
  return std::sqrt(squared_distance_to_segment(p, a, b));
}

// The frame of a building's footprint: centre (x, z), its own x axis along (cos rot, sin rot) and its own
// z axis along (-sin rot, cos rot). The grids test points in this frame and the world draws buildings
// in it, so both agree on where a wall stands.
struct FootprintFrame {
  double x = 0.0;
  double z = 0.0;
  double cw = 1.0;  // cos rot
  double sw = 0.0;  // sin rot

  static FootprintFrame of(double x, double z, double rot) { return {x, z, std::cos(rot), std::sin(rot)}; }

  // A world point in the building's own coordinates.
  GroundPoint to_local(double px, double pz) const {
    const double dx = px - x;
    const double dz = pz - z;
    return {dx * cw + dz * sw, -dx * sw + dz * cw};
  }
  // A point of the building's own coordinates in the world.
  GroundPoint to_world(double lx, double lz) const { return {x + lx * cw - lz * sw, z + lx * sw + lz * cw}; }

  // Half extents of the axis-aligned box around a footprint of half sizes hw (own x) and hd (own z).
  double extent_x(double hw, double hd) const { return hw * std::abs(cw) + hd * std::abs(sw); }
  double extent_z(double hw, double hd) const { return hw * std::abs(sw) + hd * std::abs(cw); }

  // Whether a point lies in the footprint of half sizes hw and hd, edges included.
  bool contains(double px, double pz, double hw, double hd) const {
    if (std::abs(px - x) > extent_x(hw, hd) || std::abs(pz - z) > extent_z(hw, hd)) return false;
    const GroundPoint local = to_local(px, pz);
    return std::abs(local.x) <= hw && std::abs(local.z) <= hd;
  }
};

template <>
struct DigestLists<GroundPoint> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("x", &GroundPoint::x);
    field("z", &GroundPoint::z);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<GroundPoint>());

}  // namespace quarn
