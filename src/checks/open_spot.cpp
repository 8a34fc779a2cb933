/*
 * Tries points on rings around a centre until a test accepts one. The two public functions share
 * this search and differ only in the number of angles, the radii, the limits and the test they
 * pass in.
 */
#include "checks/open_spot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "sim/cover.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Walks angle by angle, each through the radii outwards; every candidate is clamped before it is judged.
GroundPoint first_open(double cx, double cz, int angles, std::initializer_list<double> radii, double low,
                       double high, const std::function<bool(double, double)>& open) {
  // The first hit wins, not the nearest: with 24 angles, 160 m along angle 0 is tried before 40 m
  // along 15 degrees. Radius 0 leads the list, so the clamped centre is the first candidate.
  for (int a = 0; a < angles; ++a) {
    const double angle = static_cast<double>(a) / static_cast<double>(angles) * 2.0 * std::numbers::pi;
    for (const double r : radii) {
      const double x = std::clamp(cx + std::cos(angle) * r, low, high);
      const double z = std::clamp(cz + std::sin(angle) * r, low, high);
      if (open(x, z)) {
        return {x, z};
      }
    }
  }
  return {cx, cz};
}

}  // namespace

GroundPoint find_open_spot(const CoverGrid& cover, double cx, double cz) {
  return first_open(cx, cz, 24, {0.0, 40.0, 80.0, 120.0, 160.0}, 200.0, 19800.0,
                    [&](double x, double z) { return cover.find(x, z, 6.0) == nullptr; });
}

GroundPoint support_open_spot(const CoverGrid& cover, const MapData& map, double map_size, double cx, double cz) {
  // The upper limit never drops below 300. A map size of 400 would otherwise give 100, under the
  // lower limit of 200, and std::clamp needs low <= high.
  return first_open(cx, cz, 32, {0.0, 40.0, 80.0, 120.0, 160.0, 220.0}, 200.0, std::max(300.0, map_size - 300.0),
                    [&](double x, double z) { return cover.find(x, z, 4.0) == nullptr && !map.is_water(x, z); });
}

}  // namespace quarn
