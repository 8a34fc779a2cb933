#pragma once

#include <glm/glm.hpp>

namespace quarn {

// An axis-aligned box given by its lowest corner and its size.
struct Aabb {
  glm::vec3 position{0.0f};
  glm::vec3 size{0.0f};

  static Aabb from_points(const glm::vec3* points, std::size_t count);

  glm::vec3 end() const { return position + size; }
  glm::vec3 center() const { return position + size * 0.5f; }
  bool has_volume() const { return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f; }

  Aabb merged(const Aabb& other) const;
  Aabb grown(float margin) const;
  // The box around this box after an affine transform.
  Aabb transformed(const glm::mat4& transform) const;
  bool operator==(const Aabb& other) const = default;
};

}  // namespace quarn
