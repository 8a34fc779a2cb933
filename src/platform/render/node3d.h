#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string_view>

#include "platform/node.h"

namespace quarn {

struct RenderList;

// A node placed in 3D: position, Euler rotation in radians (turned about z, then x, then y) and scale,
// relative to the nearest Node3D above it.
class Node3D : public Node {
 public:
  explicit Node3D(std::string name = {}) : Node(std::move(name)) {}

  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 transform() const;
  glm::mat4 global_transform() const;
  glm::vec3 global_position() const { return glm::vec3(global_transform()[3]); }
  // Sets the transform from a matrix of turn, scale and translation (no shear).
  void set_transform(const glm::mat4& matrix);
  // Turns the node so that its -z axis points at `target` (global), its +y as close to `up` as it can.
  void look_at(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

  // Adds what this node draws or lights to a frame's list (nothing for a plain Node3D).
  virtual void gather(RenderList& /*list*/, const glm::mat4& /*global*/) {}

  // A node of the same kind with the same settings and no children; meshes and materials are shared.
  virtual std::unique_ptr<Node3D> copy_node() const;

  // Euler angles (z, then x, then y) of a pure rotation matrix.
  static glm::vec3 euler_of(const glm::mat3& rotation);
  static glm::mat3 basis_of(const glm::vec3& euler);

 protected:
  void copy_placement_to(Node3D& other) const;
};

// A deep copy of a subtree: node kinds, names, placement and settings kept, meshes and materials
// shared with the source, and on every node the metadata under `meta_keys`. Nodes that are not
// Node3D become plain Nodes.
std::unique_ptr<Node> copy_subtree(const Node& source, std::span<const std::string_view> meta_keys = {});

}  // namespace quarn
