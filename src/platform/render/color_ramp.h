#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace quarn {

// Colours at offsets 0..1, blended straight between neighbours and held beyond the ends.
class ColorRamp {
 public:
  ColorRamp() = default;
  // Parallel lists; the shorter one decides how many stops there are.
  ColorRamp(const std::vector<float>& offsets, const std::vector<glm::vec4>& colors);

  glm::vec4 sample(float offset) const;
  bool empty() const { return stops_.empty(); }

 private:
  struct Stop {
    float offset;
    glm::vec4 color;
  };
  std::vector<Stop> stops_;
};

}  // namespace quarn
