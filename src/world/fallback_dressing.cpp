/*
 * Dresses the box city by walking the packed buildings and trees and turning each into placed,
 * scaled and tinted instances. Sizes and choices come from the position hash with a different
 * number per question, so the same map gives the same dressing on each run. Roof heights build on
 * the shell's sink, and trees share their tint functions with other callers.
 */
#include "world/fallback_dressing.h"

#include <algorithm>
#include <cmath>

#include "sim/map_data.h"
#include "world/building_shell.h"
#include "world/roof_hash.h"

namespace quarn {

namespace {

constexpr double TAU = 6.283185307179586;

// A point a metres along the building's own x and b along its z, at height y.
glm::vec3 on_roof(const BuildingRecord& b, double a, double c, double y) {
  return {static_cast<float>(b.x + a * std::cos(b.rot) + c * std::sin(b.rot)), static_cast<float>(y),
          static_cast<float>(b.z - a * std::sin(b.rot) + c * std::cos(b.rot))};
}

}  // namespace

RoofDressing fallback_roof_dressing(const MapData& map, double water_tower_prob) {
  RoofDressing dressing;
  for (int i = 0; i < map.building_count(); ++i) {
    const BuildingRecord b = building_record(map, i);
    const double area = b.w * b.d;
    if (b.h < 9.0 || area < 70.0 || b.h > 330.0) continue;
    // The number k picks an independent draw for this building. Roof units use blocks ten apart
    // (10 + j, 20 + j and so on), so a new draw needs a number outside those in use, and changing
    // one reshuffles that choice across the map.
    const auto H = [&](double k) { return _roof_hash(b.x, b.z, k); };
    // The shell starts SHELL_SINK under the ground, so its roof is lower than ground plus height:
    // ground 10 and h 30 give 37.5.
    const double roof = map.gy(b.x, b.z) - SHELL_SINK + b.h;
    const int units = area < 110.0 ? 1 : 1 + static_cast<int>(std::floor(H(1) * 3.0));
    for (int j = 0; j < units; ++j) {
      const double a = (H(10 + j) - 0.5) * b.w * 0.55;
      const double c = (H(20 + j) - 0.5) * b.d * 0.55;
      const glm::vec3 size(1.2 + 2.8 * H(30 + j), 1.0 + 2.6 * H(50 + j), 1.2 + 2.8 * H(40 + j));
      const double g = 0.48 + 0.2 * H(60 + j);
      // Half the unit's height lifts its centre, and the 0.4 m taken off sets its underside into
      // the roof.
      dressing.units.push_back({on_roof(b, a, c, roof + size.y / 2.0 - 0.4), size, static_cast<float>(b.rot),
                                glm::vec3(glm::dvec3(g, 0.98 * g, 0.95 * g))});
    }
    if (b.h >= 11.0 && b.h < 110.0 && area > 110.0 && H(70) < water_tower_prob) {
      const double a = (H(71) - 0.5) * b.w * 0.45;
      const double c = (H(72) - 0.5) * b.d * 0.45;
      dressing.towers.push_back({on_roof(b, a, c, roof - 0.2),
                                 glm::vec3(static_cast<float>(0.75 + 0.5 * H(73))),
                                 static_cast<float>(H(74) * TAU), glm::vec3(1.0f)});
    }
    if (b.h > 100.0 || (b.h > 40.0 && H(80) < 0.1)) {
      // A 200 m building gets a 37 m mast; from 293.75 m up the cap of 52 holds.
      const double height = std::max(6.0, std::min(52.0, 0.16 * b.h + 5.0));
      const auto thickness = static_cast<float>(0.7 + 0.7 * H(81));
      dressing.masts.push_back({on_roof(b, 0.0, 0.0, roof - 0.2),
                                glm::vec3(thickness, static_cast<float>(height), thickness),
                                static_cast<float>(b.rot), glm::vec3(1.0f)});
    }
  }
  return dressing;
}

int tree_class(int phase) {
  // C++ keeps the sign in %, so the second step brings negative phases into 0..3: -1 gives 3.
  return ((phase % 4) + 4) % 4;
}

glm::dvec3 tree_canopy_tint(int phase, double class_factor, double t) {
  static constexpr glm::dvec3 CLASS_COLORS[4] = {
      {0.88, 1.0, 0.8}, {0.98, 1.0, 0.82}, {0.78, 0.92, 0.78}, {1.0, 0.86, 0.58}};
  const glm::dvec3 c = CLASS_COLORS[tree_class(phase)] * class_factor;
  // The shift is at most 3 percent either way for t in 0..1: a channel of 0.8 runs from 0.794 at t
  // = 0 to 0.806 at t = 1.
  return c + (glm::dvec3(1.0) - c) * ((t - 0.5) * 0.06);
}

std::vector<DressingInstance> fallback_trees(const MapData& map, const std::vector<double>& tree_colors) {
  std::vector<DressingInstance> trees;
  if (map.tree_n <= 0 || map.trees.size() < static_cast<std::size_t>(map.tree_n) * MapData::TREE_STRIDE) {
    return trees;
  }
  trees.reserve(static_cast<std::size_t>(map.tree_n));
  for (int i = 0; i < map.tree_n; ++i) {
    const float* r = &map.trees[static_cast<std::size_t>(i) * MapData::TREE_STRIDE];
    const double x = r[0], z = r[1];
    const double t = _roof_hash(x, z, 99);
    const double spread = 0.82 + 0.36 * t;
    const double tall = 0.86 + 0.3 * _roof_hash(x, z, 98);
    const double s = r[2] * 1.16;
    const int phase = static_cast<int>(r[4]);
    const auto cls = static_cast<std::size_t>(tree_class(phase));
    const double factor = cls < tree_colors.size() ? tree_colors[cls] : 1.0;
    trees.push_back({glm::vec3(x, map.gy(x, z) - 0.25, z),
                     glm::vec3(glm::dvec3(s * spread, s * tall, s * spread)), r[3],
                     glm::vec3(tree_canopy_tint(phase, factor, t))});
  }
  return trees;
}

}  // namespace quarn
