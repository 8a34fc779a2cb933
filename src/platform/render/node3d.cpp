/*
 * Converts between a node's position, Euler angles and scale and its matrices, and copies node
 * trees. Local transforms are built on each call and chained upwards through the nearest Node3D,
 * so nothing here is cached. set_transform and look_at go the other way and store angles through
 * euler_of, which must stay the inverse of basis_of's turning order.
 */
#include "platform/render/node3d.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace quarn {

glm::mat3 Node3D::basis_of(const glm::vec3& euler) {
  const glm::mat4 y = glm::rotate(glm::mat4(1.0f), euler.y, glm::vec3(0, 1, 0));
  const glm::mat4 x = glm::rotate(glm::mat4(1.0f), euler.x, glm::vec3(1, 0, 0));
  const glm::mat4 z = glm::rotate(glm::mat4(1.0f), euler.z, glm::vec3(0, 0, 1));
  return glm::mat3(y * x * z);
}

glm::vec3 Node3D::euler_of(const glm::mat3& m) {
  // m[column][row]; the matrix is Ry * Rx * Rz.
  const float m12 = m[2][1];
  // m12 is minus the sine of the x angle. At 1 or -1 the y and z turns share an axis, so z is set
  // to 0 and y takes the whole turn: y = 30 and z = 10 degrees at x = -90 come back as y = 40, z =
  // 0.
  if (m12 >= 1.0f) return {-1.5707963f, -std::atan2(m[1][0], m[0][0]), 0.0f};
  if (m12 <= -1.0f) return {1.5707963f, std::atan2(m[1][0], m[0][0]), 0.0f};
  return {std::asin(-m12), std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1])};
}

glm::mat4 Node3D::transform() const {
  // Most nodes are never turned: spare them the sines.
  glm::mat4 result = rotation == glm::vec3(0.0f) ? glm::mat4(1.0f) : glm::mat4(basis_of(rotation));
  // Scaling the columns applies the scale before the turn, along the node's own axes.
  result[0] *= scale.x;
  result[1] *= scale.y;
  result[2] *= scale.z;
  result[3] = glm::vec4(position, 1.0f);
  return result;
}

glm::mat4 Node3D::global_transform() const {
  glm::mat4 result = transform();
  for (const Node* up = parent(); up != nullptr; up = up->parent()) {
    if (const auto* spatial = dynamic_cast<const Node3D*>(up)) {
      // The recursion covers the rest of the chain; plain Nodes in between add no transform.
      return spatial->global_transform() * result;
    }
  }
  return result;
}

void Node3D::set_transform(const glm::mat4& matrix) {
  position = glm::vec3(matrix[3]);
  scale = {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
           glm::length(glm::vec3(matrix[2]))};
  glm::mat3 basis(matrix);
  for (int i = 0; i < 3; ++i) {
    // A column of length zero is left alone, as dividing it would give NaN.
    if (scale[i] > 0.0f) basis[i] /= scale[i];
  }
  rotation = euler_of(basis);
}

void Node3D::look_at(const glm::vec3& target, const glm::vec3& up) {
  glm::mat4 parent_global(1.0f);
  for (const Node* above = parent(); above != nullptr; above = above->parent()) {
    if (const auto* spatial = dynamic_cast<const Node3D*>(above)) {
      parent_global = spatial->global_transform();
      break;
    }
  }
  const glm::vec3 from = glm::vec3(parent_global * glm::vec4(position, 1.0f));
  const glm::vec3 forward = target - from;
  // A target at the node's own position gives no direction, so the rotation stays.
  if (glm::dot(forward, forward) < 1e-12f) return;
  const glm::vec3 back = glm::normalize(-forward);
  glm::vec3 right = glm::cross(up, back);
  // `up` runs along the view line here and fixes no right vector, so the x axis stands in.
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(1, 0, 0), back);
  right = glm::normalize(right);
  const glm::mat3 global_basis(right, glm::cross(back, right), back);
  glm::mat3 parent_basis(parent_global);
  // With unit columns the transpose serves as the inverse, which takes the parent's turn out of
  // the global basis.
  for (int i = 0; i < 3; ++i) parent_basis[i] = glm::normalize(parent_basis[i]);
  rotation = euler_of(glm::transpose(parent_basis) * global_basis);
}

void Node3D::copy_placement_to(Node3D& other) const {
  other.set_name(name());
  other.position = position;
  other.rotation = rotation;
  other.scale = scale;
  other.set_visible(visible());
}

std::unique_ptr<Node3D> Node3D::copy_node() const {
  auto copy = std::make_unique<Node3D>();
  copy_placement_to(*copy);
  return copy;
}

std::unique_ptr<Node> copy_subtree(const Node& source, std::span<const std::string_view> meta_keys) {
  std::unique_ptr<Node> copy;
  if (const auto* spatial = dynamic_cast<const Node3D*>(&source)) {
    // The virtual call keeps the node's own kind.
    copy = spatial->copy_node();
  } else {
    copy = std::make_unique<Node>(source.name());
    copy->set_visible(source.visible());
  }
  for (const std::string_view key : meta_keys) {
    if (const MetaValue* value = source.meta(key)) copy->set_meta(std::string(key), *value);
  }
  for (const auto& child : source.children()) copy->add_child(copy_subtree(*child, meta_keys));
  return copy;
}

}  // namespace quarn
