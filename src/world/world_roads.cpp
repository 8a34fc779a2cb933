// The "roads" stage: every road of the map as flat ribbons in one mesh with the road material.

#include <fmt/format.h>

#include <tuple>

#include "core/files.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/mesh.h"
#include "sim/map_data.h"
#include "world/road_mesh.h"
#include "world/world.h"

namespace quarn {

void World::_build_roads() {
  if (!map_data) return;
  CpuSurface built = RoadMesh::build(*map_data, style_.color("sidewalk"));
  if (built.positions.empty()) return;
  // Moved, not copied: the road arrays run to tens of megabytes on a city.
  Surface roads;
  roads.positions = std::move(built.positions);
  roads.normals = std::move(built.normals);
  roads.colors = std::move(built.colors);
  roads.indices = std::move(built.indices);
  roads.material = _road_mat();
  auto mesh = std::make_shared<Mesh>();
  if (!mesh->add_surface(std::move(roads)).ok) return;
  mesh->release_after_upload = true;
  auto node = std::make_unique<MeshInstance3D>("Roads");
  node->mesh = std::move(mesh);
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
