#pragma once

#include <memory>
#include <optional>

#include "platform/render/aabb.h"
#include "platform/render/material.h"
#include "platform/render/node3d.h"
#include "platform/render/render_list.h"

namespace quarn {

// What every drawn node shares: shadow casting, a material over all its surfaces, the visibility
// range and culling bounds.
class GeometryInstance3D : public Node3D {
 public:
  using Node3D::Node3D;

  bool cast_shadow = true;
  std::shared_ptr<Material> material_override;
  VisibilityRange visibility_range;
  // Grows the culling box on every side (meshes whose vertices move in a shader).
  float extra_cull_margin = 0.0f;
  // Replaces the mesh's own bounds for culling (meshes rebuilt every frame).
  std::optional<Aabb> custom_aabb;

 protected:
  void copy_geometry_to(GeometryInstance3D& other) const;
  // One draw item per surface of `mesh`, in world space.
  void add_mesh_draws(RenderList& list, Mesh& mesh, const glm::mat4& global, MultiMesh* instances,
                      const Aabb& local_bounds,
                      const std::shared_ptr<Material>& surface_override = nullptr) const;
};

}  // namespace quarn
