/*
 * Adds small shared aircraft pieces, either as a scene node or as shapes in a mesh builder.
 */
#include "models/air_parts.h"

#include "platform/render/node3d.h"

namespace quarn {

// The content takes ownership; the returned pointer only borrows the node.
Node3D* part_node(Node3D& content, const char* name, const glm::vec3& position) {
  auto node = std::make_unique<Node3D>(name);
  node->position = position;
  return content.add_child(std::move(node));
}

void gear_wheel(MB& b, const glm::vec3& centre, float r, float width, const Palette& P) {
  const glm::vec3 half(width / 2.0f, 0.0f, 0.0f);
  b.cyl(centre - half, centre + half, r, r, 12, P.rubber);
  // The hub is 0.01 longer than the tyre at both ends, so its faces show instead of lying in the
  // tyre's.
  const glm::vec3 hub(width / 2.0f + 0.01f, 0.0f, 0.0f);
  b.cyl(centre - hub, centre + hub, 0.45f * r, 0.45f * r, 10, P.metal);
}

glm::vec3 up_the_slab(const glm::vec3& foot, float up, const glm::vec3& rotation) {
  return foot + Node3D::basis_of(rotation) * glm::vec3(0.0f, up, 0.0f);
}

void standing_slab(MB& b, const glm::vec3& foot, const glm::vec3& size, const glm::vec3& rotation,
                   const glm::vec4& colour, const glm::vec4& cap) {
  // Boxes are placed by their centre, hence half the height up the turned slab.
  b.box(up_the_slab(foot, size.y / 2.0f, rotation), size, colour, rotation);
  if (cap.a > 0.0f) {
    b.box(up_the_slab(foot, size.y, rotation), {size.x * 1.3f, 0.08f, size.z * 1.02f}, cap, rotation);
  }
}

}  // namespace quarn
