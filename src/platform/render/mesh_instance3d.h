/*
 * Puts one shared mesh into a frame's draw list at the node's place; copies of the node share it.
 */
#pragma once

#include <memory>

#include "platform/render/geometry_instance3d.h"
#include "platform/render/mesh.h"

namespace quarn {

class MeshInstance3D : public GeometryInstance3D {
 public:
  using GeometryInstance3D::GeometryInstance3D;

  std::shared_ptr<Mesh> mesh;

  void gather(RenderList& list, const glm::mat4& global) override;
  std::unique_ptr<Node3D> copy_node() const override;
};

}  // namespace quarn
