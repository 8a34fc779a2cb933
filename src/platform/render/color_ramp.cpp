/*
 * Sorts the stops once at construction, so that sampling can find both neighbours by binary search
 * and mix their colours.
 */
#include "platform/render/color_ramp.h"

#include <algorithm>

namespace quarn {

ColorRamp::ColorRamp(const std::vector<float>& offsets, const std::vector<glm::vec4>& colors) {
  const std::size_t count = std::min(offsets.size(), colors.size());
  for (std::size_t i = 0; i < count; ++i) stops_.push_back({offsets[i], colors[i]});
  std::stable_sort(stops_.begin(), stops_.end(),
                   [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
}

glm::vec4 ColorRamp::sample(float offset) const {
  // A ramp without stops gives opaque white, which leaves a colour multiplied by it unchanged.
  if (stops_.empty()) return glm::vec4(1.0f);
  if (offset <= stops_.front().offset) return stops_.front().color;
  if (offset >= stops_.back().offset) return stops_.back().color;
  const auto after = std::upper_bound(stops_.begin(), stops_.end(), offset,
                                      [](float value, const Stop& stop) { return value < stop.offset; });
  // The two end checks above guarantee a stop on both sides here. With stops at 0.2 and 0.6,
  // offset 0.3 gives t = 0.1 / 0.4 = 0.25.
  const auto before = after - 1;
  const float span = after->offset - before->offset;
  const float t = span > 0.0f ? (offset - before->offset) / span : 0.0f;
  return glm::mix(before->color, after->color, t);
}

}  // namespace quarn
