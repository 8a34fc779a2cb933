/*
 * Inverts an affine transform, boxes a transformed rectangle and measures overall scale; the
 * determinant of the axes serves both the inverse and the scale.
 */
#include "platform/ui/transform2d.h"

#include <cmath>
#include <glm/common.hpp>

namespace quarn {

Transform2D Transform2D::inverse() const {
  const float det = x_axis.x * y_axis.y - y_axis.x * x_axis.y;
  // Parallel or zero axes have no inverse, so the identity is returned.
  if (det == 0.0f) return {};
  const float inv = 1.0f / det;
  Transform2D out;
  out.x_axis = glm::vec2(y_axis.y, -x_axis.y) * inv;
  out.y_axis = glm::vec2(-y_axis.x, x_axis.x) * inv;
  // Makes the inverse send the old origin to zero: scale 2 with origin (10, 0) gives (-5, 0).
  out.origin = -(out.x_axis * origin.x + out.y_axis * origin.y);
  return out;
}

Rect2 Transform2D::bounding_box(glm::vec2 size) const {
  const glm::vec2 corners[4] = {apply({0.0f, 0.0f}), apply({size.x, 0.0f}), apply(size),
                                apply({0.0f, size.y})};
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

float Transform2D::average_scale() const {
  // Square root of the area factor: scaling by (2, 8) gives 4. The absolute value covers mirrored
  // axes.
  return std::sqrt(std::abs(x_axis.x * y_axis.y - y_axis.x * x_axis.y));
}

}  // namespace quarn
