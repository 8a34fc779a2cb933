#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace quarn {

class MapData;

// One instance of the box city's dressing: where the model's origin goes (a roof unit's centre, the
// foot of a tower, mast or tree), its scale along its own axes, its yaw and its colour (sRGB; white
// where the model's own colours stand).
struct DressingInstance {
  glm::vec3 position{0.0f};
  glm::vec3 scale{1.0f};
  float yaw = 0.0f;
  glm::vec3 color{1.0f};
};

// What the roofs of the box city carry, every choice from the position hash at the building's centre.
struct RoofDressing {
  std::vector<DressingInstance> units;   // unit boxes
  std::vector<DressingInstance> towers;  // wooden water towers, scaled uniformly
  std::vector<DressingInstance> masts;   // unit-high antenna masts
};
RoofDressing fallback_roof_dressing(const MapData& map, double water_tower_prob);

// The map's trees for the box city, one instance each for its canopy and trunk, coloured with the
// class tint of its phase and the style's `tree_colors` (a factor 1 where the list is short). None at
// all when the packed list is shorter than tree_n records.
std::vector<DressingInstance> fallback_trees(const MapData& map, const std::vector<double>& tree_colors);

// A tree's canopy tint: the class colour of its phase (whole part, mod 4) times its style factor,
// moved toward white by (t - 0.5) x 0.06, with t the tree's hash 99. Shared by the world and the bake.
int tree_class(int phase);
glm::dvec3 tree_canopy_tint(int phase, double class_factor, double t);

}  // namespace quarn
