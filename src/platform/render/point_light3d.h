#pragma once

#include <glm/glm.hpp>

#include "platform/render/node3d.h"

namespace quarn {

// A light from a point, without shadows, reaching `range` metres; `attenuation` is its fall-off exponent.
class PointLight3D : public Node3D {
 public:
  using Node3D::Node3D;

  glm::vec3 color{1.0f};
  float energy = 1.0f;
  float range = 5.0f;
  float attenuation = 1.0f;

  void gather(RenderList& list, const glm::mat4& global) override;
  std::unique_ptr<Node3D> copy_node() const override;
};

}  // namespace quarn
