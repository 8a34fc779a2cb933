#pragma once

#include <utility>
#include <vector>

namespace quarn {

// A function of x through (x, y) points, straight between them and flat beyond the ends.
class Curve {
 public:
  Curve() = default;
  // Points in any order; they are kept sorted by x.
  explicit Curve(std::vector<std::pair<float, float>> points);

  float sample(float x) const;
  bool empty() const { return points_.empty(); }

 private:
  std::vector<std::pair<float, float>> points_;
};

}  // namespace quarn
