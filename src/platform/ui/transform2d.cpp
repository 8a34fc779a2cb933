#include "platform/ui/transform2d.h"

#include <cmath>

namespace quarn {

Transform2D Transform2D::inverse() const {
  const float det = x_axis.x * y_axis.y - y_axis.x * x_axis.y;
  if (det == 0.0f) return {};
  const float inv = 1.0f / det;
  Transform2D out;
  out.x_axis = glm::vec2(y_axis.y, -x_axis.y) * inv;
  out.y_axis = glm::vec2(-y_axis.x, x_axis.x) * inv;
  out.origin = -(out.x_axis * origin.x + out.y_axis * origin.y);
  return out;
}

float Transform2D::average_scale() const {
  return std::sqrt(std::abs(x_axis.x * y_axis.y - y_axis.x * x_axis.y));
}

}  // namespace quarn
