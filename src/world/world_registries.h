#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "world/style_registry.h"

namespace quarn {

class Material;
class PointLight3D;

// A neon light and the factor of the style's `neon_lights` energy it shines with.
struct NeonLight {
  Ref<PointLight3D> light;
  double energy_mult = 1.0;
};

// Every style-dependent material and light of a world, filled by the stages that make them and walked
// by the live style update. The meshes own the materials; these hold them weakly.
struct WorldRegistries {
  std::weak_ptr<Material> terrain_mat;
  std::weak_ptr<Material> outer_skirt_mat;
  std::weak_ptr<Material> outer_city_mat;
  std::weak_ptr<Material> road_mat;
  StyleRegistry<Material> ruin_mats;
  StyleRegistry<Material> bld_mats;
  StyleRegistry<Material> landmark_mats;
  // With each sign material its emissive factor: 1.0 signs, 1.15 hero billboards.
  StyleRegistry<Material, double> sign_mats;
  StyleRegistry<Material> neon_mats;
  std::vector<NeonLight> neon_lights;
  // Objective id to its marker material; a later marker of the same id replaces the entry.
  std::map<std::string, std::weak_ptr<Material>, std::less<>> obj_mats;
};

}  // namespace quarn
