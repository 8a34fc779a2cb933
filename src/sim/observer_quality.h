#pragma once

#include <string>

namespace quarn {

// How well a team observes a point: the best observer's value and name.
struct ObserverQuality {
  double q = 0;  // 0..1
  std::string source = "无观察";
  double comm_jam = 0;  // communications jamming at the point
};

}  // namespace quarn
