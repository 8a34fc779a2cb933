// The battle's own 3D nodes under the world: unit and fortification models, plain wreck boxes.

#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "shell/scene_model_node.h"
#include "world/world.h"

namespace quarn {

namespace {

// Turns part lists and single wrecks into mesh nodes. build_model sorts the parts by finish and
// bakes their colours into the vertices, so colour alone never costs another mesh, and
// _model_material keeps one material per finish for models and wrecks alike. A wreck is added
// straight to the world, whereas a model is returned in a SceneModelNode whose node release_model
// later queues for freeing.
constexpr glm::vec4 WRECK_COLOR{0.09f, 0.08f, 0.07f, 1.0f};
constexpr int MODEL_CYLINDER_SIDES = 12;

}  // namespace

void World::release_model(ModelNode& node) {
  // Another kind of ModelNode fails the cast, and a null node() stops here too; both are ignored.
  if (auto* scene = dynamic_cast<SceneModelNode*>(&node); scene && scene->node()) scene->node()->queue_free();
}

void World::add_wreck_box(double x, double y, double z, double w, double h, double d, double facing) {
  MeshBuilder builder;
  builder.add_box_rot({x, y, z}, {w, h, d}, static_cast<float>(facing), WRECK_COLOR);
  auto node = std::make_unique<MeshInstance3D>("Wreck");
  node->mesh = upload_mesh(builder.build_mesh(), _model_material(0.9, 0.1, false));
  add_child(std::move(node));
}

// One mesh per kind of finish among the parts.
std::unique_ptr<ModelNode> World::build_model(const std::vector<ModelPart>& parts) {
  std::map<std::tuple<double, double, bool>, MeshBuilder> by_finish;
  for (const ModelPart& part : parts) {
    // The first part of a finish creates its builder. Finishes are compared exactly, so roughness
    // 0.9 and 0.91 give two meshes.
    MeshBuilder& builder = by_finish[{part.roughness, part.metallic, part.unlit}];
    const glm::vec3 at(part.at.x, part.at.y, part.at.z);
    const glm::vec4 color(srgb_to_linear(glm::vec3(part.color.r, part.color.g, part.color.b)), 1.0f);
    if (part.shape == ModelPart::Shape::box) {
      builder.add_box(at, glm::vec3(part.w, part.h, part.d), glm::mat3(1.0f), color);
    } else {
      // The part's position is the middle of the cylinder: with h = 2 and y = 5 the ends lie at 4
      // and 6, the bottom radius at 4.
      const glm::vec3 half(0.0f, static_cast<float>(part.h / 2.0), 0.0f);
      builder.add_cylinder(at - half, at + half, static_cast<float>(part.r_bottom),
                           static_cast<float>(part.r_top), MODEL_CYLINDER_SIDES, color);
    }
  }
  auto model = std::make_unique<Node3D>("Model");
  for (const auto& [finish, builder] : by_finish) {
    const auto& [roughness, metallic, unlit] = finish;
    auto surfaces = std::make_unique<MeshInstance3D>("Surfaces");
    surfaces->mesh = upload_mesh(builder.build_mesh(), _model_material(roughness, metallic, unlit));
    model->add_child(std::move(surfaces));
  }
  return std::make_unique<SceneModelNode>(std::move(model));
}

std::shared_ptr<Material> World::_model_material(double roughness, double metallic, bool unlit) {
  // A reference into the cache, so the assignment below fills the new entry. The material is
  // shared, so changing a returned one would change every model with that finish.
  std::shared_ptr<Material>& material = model_materials_[{roughness, metallic, unlit}];
  if (!material) {
    material = unlit ? Material::make_unshaded()
                     : Material::make_pbr(static_cast<float>(roughness), static_cast<float>(metallic));
  }
  return material;
}

}  // namespace quarn
