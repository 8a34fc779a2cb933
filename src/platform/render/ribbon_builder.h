#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace quarn {

struct RibbonPoint {
  glm::vec3 position{0.0f};
  float width = 1.0f;
  glm::vec4 color{1.0f};
};

// Collects camera-facing strips into one surface, for ribbon meshes rebuilt every frame: hand the
// surface to Mesh::set_surface and give the node a custom_aabb so it is not culled by stale bounds.
class RibbonBuilder {
 public:
  // A strip through the points, turned toward the camera; u runs `uv_step` per point, v is 0 on the
  // left edge and 1 on the right. Fewer than two points add nothing.
  void add_strip(const std::vector<RibbonPoint>& points, const glm::vec3& camera_position,
                 float uv_step = 1.0f);
  // One triangle with its own colours and UVs.
  void add_triangle(const glm::vec3 (&corners)[3], const glm::vec4 (&colors)[3], const glm::vec2 (&uvs)[3]);

  bool empty() const { return surface_.positions.empty(); }
  // The collected triangles (the builder is left empty).
  Surface take_surface(std::shared_ptr<Material> material);

 private:
  Surface surface_;
};

}  // namespace quarn
