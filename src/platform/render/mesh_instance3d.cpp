#include "platform/render/mesh_instance3d.h"

namespace quarn {

void MeshInstance3D::gather(RenderList& list, const glm::mat4& global) {
  // A custom box spares working out the bounds of a mesh rebuilt every frame.
  if (mesh) add_mesh_draws(list, *mesh, global, nullptr, custom_aabb ? *custom_aabb : mesh->aabb());
}

std::unique_ptr<Node3D> MeshInstance3D::copy_node() const {
  auto copy = std::make_unique<MeshInstance3D>();
  copy_geometry_to(*copy);
  copy->mesh = mesh;
  return copy;
}

}  // namespace quarn
