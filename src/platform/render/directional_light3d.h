#pragma once

#include <glm/glm.hpp>

#include "platform/render/node3d.h"

namespace quarn {

// A light from far away shining along the node's own -z axis, optionally with cascaded shadows.
class DirectionalLight3D : public Node3D {
 public:
  using Node3D::Node3D;

  glm::vec3 color{1.0f};
  float energy = 1.0f;
  float specular = 0.5f;
  bool shadow_enabled = false;
  int shadow_splits = 4;  // 1, 2 or 4
  float shadow_max_distance = 100.0f;
  // Where splits end, as shares of the maximum distance: the first for two splits, all three for four.
  glm::vec3 shadow_split_offsets{0.1f, 0.2f, 0.5f};
  bool shadow_blend_splits = false;
  float shadow_bias = 0.1f;
  float shadow_normal_bias = 1.0f;

  // The unit direction toward the light: the node's own +z axis.
  glm::vec3 direction_to_light() const;

  void gather(RenderList& list, const glm::mat4& global) override;
  std::unique_ptr<Node3D> copy_node() const override;
};

}  // namespace quarn
