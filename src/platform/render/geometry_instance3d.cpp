/*
 * Turns a mesh into draw items for the render list, with culling bounds shared by all its
 * surfaces, and copies the settings that drawn nodes have in common.
 */
#include "platform/render/geometry_instance3d.h"

#include "platform/render/mesh.h"

namespace quarn {

void GeometryInstance3D::copy_geometry_to(GeometryInstance3D& other) const {
  copy_placement_to(other);
  other.cast_shadow = cast_shadow;
  other.material_override = material_override;
  other.visibility_range = visibility_range;
  other.extra_cull_margin = extra_cull_margin;
  other.custom_aabb = custom_aabb;
}

void GeometryInstance3D::add_mesh_draws(RenderList& list, Mesh& mesh, const glm::mat4& global,
                                        MultiMesh* instances, const Aabb& local_bounds,
                                        const std::shared_ptr<Material>& surface_override) const {
  // A custom box is in local space like the one it replaces. The margin is added after the
  // transform, so it is in world units and the node's scale doesn't change it.
  const Aabb bounds = custom_aabb.value_or(local_bounds).transformed(global).grown(extra_cull_margin);
  for (std::size_t i = 0; i < mesh.surface_count(); ++i) {
    const Surface& surface = mesh.surface(i);
    if (mesh.surface_vertex_count(i) == 0) continue;
    // The node's override beats the caller's, which beats the surface's own; the result can still
    // be null.
    Material* material = material_override  ? material_override.get()
                         : surface_override ? surface_override.get()
                                            : surface.material.get();
    DrawItem item;
    // The item gets plain pointers without ownership, so the mesh, material and instances must
    // outlive its use.
    item.mesh = &mesh;
    item.surface = i;
    item.material = material;
    item.transform = global;
    item.instances = instances;
    item.bounds = bounds;
    item.cast_shadow = cast_shadow;
    item.visibility = visibility_range;
    item.range_origin = bounds.center();
    list.draws.push_back(item);
  }
}

}  // namespace quarn
