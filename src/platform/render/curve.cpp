/*
 * Sorts the points by x once, so that sampling can find the two neighbours by binary search.
 */
#include "platform/render/curve.h"

#include <algorithm>

namespace quarn {

Curve::Curve(std::vector<std::pair<float, float>> points) : points_(std::move(points)) {
  std::stable_sort(points_.begin(), points_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

float Curve::sample(float x) const {
  // An empty curve gives 1, so it works as a neutral factor.
  if (points_.empty()) return 1.0f;
  if (x <= points_.front().first) return points_.front().second;
  if (x >= points_.back().first) return points_.back().second;
  const auto after = std::upper_bound(points_.begin(), points_.end(), x,
                                      [](float value, const auto& point) { return value < point.first; });
  const auto before = after - 1;
  const float span = after->first - before->first;
  const float t = span > 0.0f ? (x - before->first) / span : 0.0f;
  // With points (1, 10) and (3, 20), x = 2 gives t = 0.5 and the result 15.
  return before->second + (after->second - before->second) * t;
}

}  // namespace quarn
