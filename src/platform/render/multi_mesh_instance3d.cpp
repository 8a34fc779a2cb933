/*
 * Adds a multimesh's visible instances to a frame's draw list under one common box, or nothing
 * when none can be drawn; copied nodes share the multimesh.
 */
#include "platform/render/multi_mesh_instance3d.h"

namespace quarn {

void MultiMeshInstance3D::gather(RenderList& list, const glm::mat4& global) {
  if (!multimesh || !multimesh->mesh || multimesh->visible_instance_count() == 0) return;
  add_mesh_draws(list, *multimesh->mesh, global, multimesh.get(), multimesh->aabb());
}

std::unique_ptr<Node3D> MultiMeshInstance3D::copy_node() const {
  auto copy = std::make_unique<MultiMeshInstance3D>();
  copy_geometry_to(*copy);
  copy->multimesh = multimesh;
  return copy;
}

}  // namespace quarn
