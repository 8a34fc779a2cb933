/*
 * Computes new boxes from points, other boxes, a margin or a matrix, leaving the inputs untouched.
 */
#include "platform/render/aabb.h"

#include <algorithm>
#include <cmath>

namespace quarn {

Aabb Aabb::from_points(const glm::vec3* points, std::size_t count) {
  // No points give the default box, of zero size at the origin.
  if (count == 0) return {};
  glm::vec3 low = points[0];
  glm::vec3 high = points[0];
  for (std::size_t i = 1; i < count; ++i) {
    low = glm::min(low, points[i]);
    high = glm::max(high, points[i]);
  }
  return {low, high - low};
}

// A box of zero size still counts as a point, so merging with a default box stretches the result
// to the origin.
Aabb Aabb::merged(const Aabb& other) const {
  const glm::vec3 low = glm::min(position, other.position);
  const glm::vec3 high = glm::max(end(), other.end());
  return {low, high - low};
}

Aabb Aabb::grown(float margin) const {
  return {position - glm::vec3(margin), size + glm::vec3(2.0f * margin)};
}

Aabb Aabb::transformed(const glm::mat4& transform) const {
  // Centre and half extents: the extents of the turned box are |M| times the half size.
  const glm::vec3 half = size * 0.5f;
  const glm::vec3 centre = glm::vec3(transform * glm::vec4(center(), 1.0f));
  glm::vec3 extent(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    for (int column = 0; column < 3; ++column) {
      // Absolute values stop turned axes from cancelling: half sizes (1, 2, 3) turned 90 degrees
      // about z give extents (2, 1, 3).
      extent[axis] += std::fabs(transform[column][axis]) * half[column];
    }
  }
  return {centre - extent, extent * 2.0f};
}

}  // namespace quarn
