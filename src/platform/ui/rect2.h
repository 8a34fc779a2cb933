#pragma once

#include <glm/vec2.hpp>

namespace quarn {

// An axis-aligned rectangle: top-left corner and size, in pixels (y grows downward).
struct Rect2 {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 end() const { return position + size; }
  glm::vec2 center() const { return position + size * 0.5f; }
  bool has_point(glm::vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  Rect2 grown(float by) const { return {position - glm::vec2(by), size + glm::vec2(2.0f * by)}; }
  // The overlap of two rectangles (zero size when they do not meet).
  Rect2 intersection(const Rect2& o) const;
  bool operator==(const Rect2&) const = default;
};

}  // namespace quarn
