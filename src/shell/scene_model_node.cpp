/*
 * Moves, shows and scales a 3D subtree through a weak handle that stays valid in use whether this
 * node or a scene owns the subtree, and turns CPU meshes into Mesh objects. Once the subtree is
 * gone the handle reads as null and the setters do nothing.
 */
#include "shell/scene_model_node.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace quarn {

SceneModelNode::SceneModelNode(std::unique_ptr<Node3D> node) : owned_(std::move(node)), attached_(owned_.get()) {}

SceneModelNode::~SceneModelNode() {
  // A subtree never handed over is freed by owned_; only one that was taken and still lives needs
  // queue_free.
  if (!owned_ && attached_) attached_->queue_free();
}

Node3D* SceneModelNode::node() const { return attached_.get(); }

void SceneModelNode::place(double x, double y, double z, double facing) {
  if (Node3D* shown = node()) {
    shown->position = glm::vec3(x, y, z);
    shown->rotation = glm::vec3(0.0f, static_cast<float>(facing), 0.0f);
  }
}

void SceneModelNode::set_visible(bool visible) {
  if (Node3D* shown = node()) shown->set_visible(visible);
}

void SceneModelNode::set_scale(double factor) {
  if (Node3D* shown = node()) shown->scale = glm::vec3(static_cast<float>(factor));
}

// Copies the arrays, so `built` stays usable; all surfaces share the one material.
std::shared_ptr<Mesh> upload_mesh(const CpuMesh& built, const std::shared_ptr<Material>& material) {
  auto mesh = std::make_shared<Mesh>();
  for (const CpuSurface& cpu : built.surfaces) {
    Surface surface;
    surface.positions = cpu.positions;
    surface.normals = cpu.normals;
    surface.colors = cpu.colors;
    surface.uv2 = cpu.uv2;
    surface.indices = cpu.indices;
    surface.material = material;
    mesh->add_surface(std::move(surface));
  }
  return mesh;
}

}  // namespace quarn
