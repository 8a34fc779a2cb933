#pragma once

#include <utility>
#include <vector>

#include "sim/footprint.h"

namespace quarn {

// Moves a city drawn in its own coordinates to where it lies on the map: map point = city point +
// offset. What falls off the map is cut by the builder.
class CityShift {
 public:
  constexpr CityShift(double dx, double dz) : dx_(dx), dz_(dz) {}

  GroundPoint on_map(double x, double z) const { return {x + dx_, z + dz_}; }
  GroundPoint on_map(GroundPoint p) const { return on_map(p.x, p.z); }
  std::vector<GroundPoint> on_map(const std::vector<GroundPoint>& pts) const {
    std::vector<GroundPoint> out;
    out.reserve(pts.size());
    for (const GroundPoint& p : pts) out.push_back(on_map(p));
    return out;
  }

  GroundPoint to_city(double x, double z) const { return {x - dx_, z - dz_}; }

  // Wraps a function of a city position, fn(x, z, rest...), to take a map position.
  template <class Fn>
  auto in_city(Fn fn) const {
    return [fn, dx = dx_, dz = dz_](double x, double z, auto&&... rest) {
      return fn(x - dx, z - dz, std::forward<decltype(rest)>(rest)...);
    };
  }

 private:
  double dx_;
  double dz_;
};

}  // namespace quarn
