/*
 * Makes one box mesh per requested unit type and wraps it in a scene node. mesh_for bakes size and
 * side colour into the vertices in unscaled metres; plain_node applies the scale to the node, so a
 * mesh can be reused after set_scale. model_holder returns null for every type, as there is no
 * richer model to hold.
 */
#include "shell/box_unit_models.h"

#include "geom/mesh_builder.h"
#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "shell/scene_model_node.h"
#include "sim/unit_type.h"

namespace quarn {

namespace {

// Sizes in metres before the map's unit scale, where the roster row gives none.
glm::vec3 box_size_of(const UnitType& type) {
  const std::string kind = type.kind_key();
  glm::vec3 size{3.4f, 2.4f, 6.5f};
  if (kind == "inf" || kind == "mg" || kind == "atgm" || kind == "sniper" || kind == "recon") size = {2.2f, 1.8f, 2.2f};
  if (kind == "heli") size = {3.0f, 3.2f, 14.0f};
  if (type.category() == "plane") size = {12.0f, 3.0f, 16.0f};
  // The roster wins axis by axis: a "heli" row that gives just w = 4 becomes 4 × 3.2 × 14.
  return {type.w.value_or(size.x), type.h.value_or(size.y), type.d.value_or(size.z)};
}

glm::vec4 side_color(const UnitType& type) {
  return type.side_key() == "ru" ? glm::vec4{0.62f, 0.27f, 0.22f, 1.0f} : glm::vec4{0.30f, 0.45f, 0.62f, 1.0f};
}

}  // namespace

BoxUnitModels::BoxUnitModels() : material_(Material::make_pbr(0.8f, 0.1f)) {}

std::unique_ptr<ModelNode> BoxUnitModels::model_holder(const UnitType& /*type*/) { return nullptr; }

std::shared_ptr<ModelMesh> BoxUnitModels::mesh_for(const UnitType& type) {
  const glm::vec3 size = box_size_of(type);
  MeshBuilder builder;
  const glm::vec4 color = side_color(type);
  // Raised by half its height so the base sits at y = 0: a height of 2.4 puts the centre at 1.2.
  builder.add_box({0.0f, size.y / 2.0f, 0.0f}, size, glm::mat3(1.0f), color);
  // A darker nose marks the front.
  builder.add_box({0.0f, size.y * 0.75f, size.z * 0.4f}, {size.x * 0.5f, size.y * 0.5f, size.z * 0.2f},
                  glm::mat3(1.0f), darkened(color, 0.4f));
  return std::make_shared<BoxMesh>(upload_mesh(builder.build_mesh(), material_));
}

std::unique_ptr<ModelNode> BoxUnitModels::plain_node(std::shared_ptr<ModelMesh> mesh) {
  auto* box = dynamic_cast<BoxMesh*>(mesh.get());
  auto instance = std::make_unique<MeshInstance3D>("UnitBox");
  // A mesh of another class leaves the instance without a mesh, but a node is still returned.
  if (box) instance->mesh = box->mesh;
  instance->scale = glm::vec3(static_cast<float>(scale_));
  return std::make_unique<SceneModelNode>(std::move(instance));
}

}  // namespace quarn
