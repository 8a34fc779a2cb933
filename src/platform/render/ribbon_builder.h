#pragma once

#include <cstdint>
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

// Collects camera-facing strips into one indexed surface, for ribbon meshes rebuilt every frame: hand
// the surface to the mesh (replace_surface reuses the mesh's old storage) and give the node a
// custom_aabb so it is not culled by stale bounds.
class RibbonBuilder {
 public:
  // A strip through the points, turned toward the camera; u runs `uv_step` per point, v is 0 on the
  // left edge and 1 on the right. Fewer than two points add nothing.
  void add_strip(const std::vector<RibbonPoint>& points, const glm::vec3& camera_position,
                 float uv_step = 1.0f);
  // One triangle with its own colours and UVs.
  void add_triangle(const glm::vec3 (&corners)[3], const glm::vec4 (&colors)[3], const glm::vec2 (&uvs)[3]);
  // Shared corners: a vertex (its index is returned) and triangles of vertices added before.
  std::uint32_t add_vertex(const glm::vec3& position, const glm::vec4& color, const glm::vec2& uv);
  void add_indexed_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  bool empty() const { return surface_.indices.empty(); }
  // The collected triangles (the builder is left empty).
  Surface take_surface(std::shared_ptr<Material> material);
  // Puts the collected triangles into surface `index` of `mesh`, keeping that surface's material, and
  // keeps the old contents' storage for the next build, so that a mesh rebuilt every frame stops
  // allocating once it has grown. The builder is left empty.
  Result replace_surface(Mesh& mesh, std::size_t index);

 private:
  Surface surface_;
};

}  // namespace quarn
