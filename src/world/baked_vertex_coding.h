#pragma once

#include <algorithm>

namespace quarn {

// What the vertices of a baked city (and the instances of the world's building-like meshes) carry
// besides their position, for the building shaders and the damage lookup:
// - shell walls and roofs: colour = facade or roof RGB with the style in alpha; first UV set = metres
//   along the wall from its left end and above the building's base (metres across the roof); second
//   UV set = (building code, height fraction);
// - props: colour = the part's colour with alpha 1; second UV set = (building code, 0), code 0 for
//   street life;
// - trees: colour only.
struct BakedVertexCoding {
  // Building index i travels as i + 1, so that 0 stands for no building.
  static float building_code(int index) { return static_cast<float>(index + 1); }
  // A style code 0..4 as it travels in a colour channel: 0.1, 0.3, 0.5, 0.7 or 0.9; a shader gets the
  // code back as floor(alpha x 5).
  static double style_alpha(int style) { return (style + 0.5) / 5.0; }
  // Height above the building's base as a share of its height from the map file, so that the top of
  // its highest tier reads 1.0 (a podium's trim or the base's sink reach outside 0..1 a little).
  static double height_fraction(double y, double base, double h) {
    return std::clamp((y - base) / std::max(h, 1.0), 0.0, 1.25);
  }
};

}  // namespace quarn
