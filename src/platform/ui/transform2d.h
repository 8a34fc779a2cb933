#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/rect2.h"

namespace quarn {

// An affine 2D transform: a point p maps to x_axis * p.x + y_axis * p.y + origin.
struct Transform2D {
  glm::vec2 x_axis{1.0f, 0.0f};
  glm::vec2 y_axis{0.0f, 1.0f};
  glm::vec2 origin{0.0f, 0.0f};

  static Transform2D translation(glm::vec2 offset) { return {{1.0f, 0.0f}, {0.0f, 1.0f}, offset}; }
  static Transform2D scaling(glm::vec2 factors) {
    return {{factors.x, 0.0f}, {0.0f, factors.y}, {0.0f, 0.0f}};
  }

  glm::vec2 apply(glm::vec2 p) const { return x_axis * p.x + y_axis * p.y + origin; }
  glm::vec2 apply_vector(glm::vec2 v) const { return x_axis * v.x + y_axis * v.y; }
  // This transform applied after `inner`.
  Transform2D operator*(const Transform2D& inner) const {
    return {apply_vector(inner.x_axis), apply_vector(inner.y_axis), apply(inner.origin)};
  }
  Transform2D inverse() const;
  // The axis-aligned box around the rectangle from (0, 0) to `size` once transformed.
  Rect2 bounding_box(glm::vec2 size) const;
  // Length scale of the transform (for line widths and curve detail).
  float average_scale() const;
  bool operator==(const Transform2D&) const = default;
};

}  // namespace quarn
