#pragma once

#include <glm/glm.hpp>

#include "platform/render/node3d.h"

namespace quarn {

// A perspective camera looking along its own -z axis. Screen points are pixels from the top-left
// corner of a viewport of the given size.
class Camera3D : public Node3D {
 public:
  using Node3D::Node3D;

  float fov = 75.0f;  // vertical, degrees
  float near = 0.05f;
  float far = 4000.0f;
  // The tree's current camera is the one the frame is drawn from.
  bool current = false;

  // Places the camera at `from` looking at `target`, then rolls it about its viewing axis.
  void look_at_from(const glm::vec3& from, const glm::vec3& target, const glm::vec3& up = {0, 1, 0},
                    float roll = 0.0f);

  glm::mat4 view_matrix() const;
  // OpenGL-style projection (depth -1..1) for this camera's maths; the renderer draws reversed depth.
  glm::mat4 projection_matrix(float aspect) const;

  // Screen pixel of a world point (meaningless when the point is behind the camera).
  glm::vec2 unproject_position(const glm::vec3& world, glm::vec2 viewport) const;
  bool is_position_behind(const glm::vec3& world) const;
  glm::vec3 project_ray_origin(glm::vec2 screen, glm::vec2 viewport) const;
  glm::vec3 project_ray_normal(glm::vec2 screen, glm::vec2 viewport) const;
  // The world point at `depth` metres in front of the camera along the ray through a screen pixel.
  glm::vec3 project_position(glm::vec2 screen, float depth, glm::vec2 viewport) const;

  std::unique_ptr<Node3D> copy_node() const override;
};

// The first visible camera marked current in the subtree, in tree order; else the first visible one.
Camera3D* find_current_camera(Node& root);

}  // namespace quarn
