// The "landmarks" stage: the famous structures the map places, one shadow-casting mesh each.

#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "shell/scene_model_node.h"
#include "sim/map_data.h"
#include "world/landmark_mesh.h"
#include "world/world.h"

namespace quarn {

// Walks the map's landmark array, skips entries that do not parse, do not build or give an empty
// mesh, and adds one node for each of the rest. A model with a facade gets a shader material from
// _lm_facade, which registers it and fills its style uniforms through _set_landmark_uniforms. A
// model without one gets a fixed PBR material from _lm_material, which is not registered.
void World::_build_landmarks() {
  if (!map_data || !map_data->meta.landmarks.is_array()) return;
  for (const Json& entry : map_data->meta.landmarks) {
    const std::optional<Landmark> landmark = Landmark::read(entry);
    if (!landmark) continue;
    const std::optional<LandmarkModel> model = LandmarkMesh::build(*landmark, *map_data);
    if (!model || model->mesh.is_empty()) continue;
    const std::shared_ptr<Material> material =
        model->facade ? _lm_facade(*model->facade) : _lm_material(0.55f, 0.22f);
    auto node = std::make_unique<MeshInstance3D>("Landmark_" + landmark->kind);
    node->mesh = upload_mesh(model->mesh.build_mesh(), material);
    node->cast_shadow = true;
    add_child(std::move(node));
  }
}

std::shared_ptr<Material> World::_lm_material(float roughness, float metallic) {
  return Material::make_pbr(roughness, metallic);
}

std::shared_ptr<Material> World::_lm_facade(const LandmarkFacade& facade) {
  auto material = Material::make_shader("landmarks");
  material->set_uniform("u_style", facade.style);
  material->set_uniform("u_lit", facade.lit);
  material->set_uniform("u_win_w", facade.win_w);
  material->set_uniform("u_floor_h", facade.floor_h);
  // The registry holds the material weakly, so the caller must put the returned pointer into a
  // mesh to keep it alive.
  registries_.landmark_mats.add(material);
  _set_landmark_uniforms(*material);
  return material;
}

void World::_set_landmark_uniforms(Material& m) {
  m.set_uniform("u_night", static_cast<float>(style_.number("night")));
  // Emission is a plain switch: 0 under the "terminal" preset and 1 under any other, "default"
  // included.
  m.set_uniform("u_emissive", style_.text("time_preset") == "terminal" ? 0.0f : 1.0f);
  m.set_uniform("u_sky_zenith", style_.color("sky_zenith"));
  m.set_uniform("u_sky_horizon", style_.color("sky_horizon"));
  m.set_uniform("u_reflect_col", style_.color("reflect_col"));
  m.set_uniform("u_wetness", static_cast<float>(style_.number("wetness")));
  _apply_reflection_uniforms(m);
}

}  // namespace quarn
