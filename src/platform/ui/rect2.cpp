/*
 * Intersects rectangles from the larger top-left and the smaller bottom-right corner, with
 * negative extents raised to zero.
 */
#include "platform/ui/rect2.h"

#include <glm/common.hpp>

namespace quarn {

Rect2 Rect2::intersection(const Rect2& o) const {
  const glm::vec2 lo = glm::max(position, o.position);
  const glm::vec2 hi = glm::min(end(), o.end());
  return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

}  // namespace quarn
