#include "models/unit_materials.h"

#include "platform/render/material.h"

namespace quarn {

std::shared_ptr<Material> make_unit_pbr(float camo, float dirt, float charred) {
  auto material = Material::make_shader("unit_pbr");
  // The engine's front faces run clockwise as the camera sees them; the models' outward faces run
  // counter-clockwise, so the engine's front faces are the insides.
  material->cull = CullMode::Front;
  material->set_uniform("u_camo", camo);
  material->set_uniform("u_dirt", dirt);
  material->set_uniform("u_charred", charred);
  return material;
}

const std::shared_ptr<Material>& unit_material() {
  static const std::shared_ptr<Material> material = make_unit_pbr(1.0f, 0.5f, 0.0f);
  return material;
}

const std::shared_ptr<Material>& wreck_material() {
  static const std::shared_ptr<Material> material = make_unit_pbr(0.0f, 1.0f, 1.0f);
  return material;
}

}  // namespace quarn
