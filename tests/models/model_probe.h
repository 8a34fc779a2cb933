#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/aabb.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/node3d.h"

namespace quarn::testing_models {

// Calls `visit` with every mesh instance below `node` and its transform into `node`'s frame.
inline void each_mesh_below(const Node& node,
                            const std::function<void(const MeshInstance3D&, const glm::mat4&)>& visit,
                            const glm::mat4& frame = glm::mat4(1.0f)) {
  for (const auto& child : node.children()) {
    const auto* spatial = dynamic_cast<const Node3D*>(child.get());
    const glm::mat4 child_frame = spatial ? frame * spatial->transform() : frame;
    if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(child.get()); drawn && drawn->mesh) visit(*drawn, child_frame);
    each_mesh_below(*child, visit, child_frame);
  }
}

// The same with `node` itself first, placed by its own transform (the frame it is placed in).
inline void each_mesh(const Node3D& node, const std::function<void(const MeshInstance3D&, const glm::mat4&)>& visit) {
  if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(&node); drawn && drawn->mesh) visit(*drawn, node.transform());
  each_mesh_below(node, visit, node.transform());
}

// The box of every vertex of `node` and below, in the frame `node` is placed in; nothing without a mesh.
inline std::optional<Aabb> vertex_bounds(const Node3D& node) {
  std::optional<Aabb> box;
  each_mesh(node, [&](const MeshInstance3D& drawn, const glm::mat4& frame) {
    for (std::size_t s = 0; s < drawn.mesh->surface_count(); ++s) {
      for (const glm::vec3& p : drawn.mesh->surface(s).positions) {
        const glm::vec3 at(frame * glm::vec4(p, 1.0f));
        const Aabb point{at, glm::vec3(0.0f)};
        box = box ? box->merged(point) : point;
      }
    }
  });
  return box;
}

// Every node below `node` (itself included) in tree order.
inline std::vector<const Node*> all_nodes(const Node& node) {
  std::vector<const Node*> found = {&node};
  for (const auto& child : node.children()) {
    for (const Node* below : all_nodes(*child)) found.push_back(below);
  }
  return found;
}

inline std::vector<std::string> child_names(const Node& node) {
  std::vector<std::string> names;
  for (const auto& child : node.children()) names.push_back(child->name());
  return names;
}

}  // namespace quarn::testing_models
