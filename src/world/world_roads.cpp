// The "roads" stage: every road of the map as flat ribbons in one mesh with the road material.

#include <fmt/format.h>

#include <tuple>

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "shell/scene_model_node.h"
#include "sim/map_data.h"
#include "world/road_mesh.h"
#include "world/world.h"

namespace quarn {

void World::_build_roads() {
  if (!map_data) return;
  CpuMesh roads;
  roads.surfaces.push_back(RoadMesh::build(*map_data, style_.color("sidewalk")));
  if (roads.surfaces[0].positions.empty()) return;
  auto node = std::make_unique<MeshInstance3D>("Roads");
  node->mesh = upload_mesh(roads, _road_mat());
  node->cast_shadow = false;
  add_child(std::move(node));
}

std::shared_ptr<Material> World::_road_mat() {
  auto material = Material::make_shader("road");
  // Sampler, image suffix and whether the image holds colour.
  static constexpr std::tuple<const char*, const char*, bool> DETAIL[] = {
      {"tAsphColor", "color", true}, {"tAsphNormal", "normalgl", false}, {"tAsphRough", "roughness", false}};
  for (const auto& [sampler, suffix, srgb] : DETAIL) {
    material->set_texture(sampler, _texture(data_path(fmt::format("assets/materials/road/asphalt033_{}.jpg", suffix)), srgb));
  }
  material->set_uniform("u_wetness", static_cast<float>(style_.number("wetness")));
  material->set_uniform("u_night", static_cast<float>(style_.number("night")));
  material->set_uniform("u_reflect_col", style_.color("reflect_col"));
  material->set_uniform("u_detail_strength", static_cast<float>(style_.number("fx_road_detail", 1.0)));
  registries_.road_mat = material;
  return material;
}

}  // namespace quarn
