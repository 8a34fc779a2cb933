#pragma once

#include <array>
#include <glm/vec4.hpp>
#include <string_view>

namespace quarn {

// The city tools' own look per city: the bake and the far meshes must agree with each other, not with
// the world's live style.
struct CityBakeStyle {
  double bld_brightness = 1.0;
  double water_tower_prob = 0.2;
  double window_glow = 0.2;
  std::array<double, 4> tree_colors{1.0, 1.0, 1.0, 1.0};
};

// The row of `city`; any other map id takes the manhattan row.
const CityBakeStyle& city_bake_style(std::string_view city);

// Colours as the mesh builder takes them: RGB with alpha 1.
inline glm::vec4 rgb(double r, double g, double b) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f};
}

}  // namespace quarn
