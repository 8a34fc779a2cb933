#include "platform/render/mesh_instance3d.h"

namespace quarn {

void MeshInstance3D::gather(RenderList& list, const glm::mat4& global) {
  if (mesh) add_mesh_draws(list, *mesh, global, nullptr, mesh->aabb());
}

std::unique_ptr<Node3D> MeshInstance3D::copy_node() const {
  auto copy = std::make_unique<MeshInstance3D>();
  copy_geometry_to(*copy);
  copy->mesh = mesh;
  return copy;
}

}  // namespace quarn
