#pragma once

#include <optional>
#include <string>

#include "sim/transient_marks.h"

namespace quarn {

// One air-delivered bomb or helicopter rocket falling toward its impact point.
struct AirBomb {
  int team = 0;
  double x = 0.0;  // impact point, m
  double z = 0.0;
  double power = 0.0;
  std::string ammo;
  double timer = 0.0;  // s until impact
  bool gps = false;
  // Bombs from aircraft only: the release point, the fall time and the trail id.
  std::optional<MarkPoint> from;
  double ttl = 0.0;
  std::string tid;
};

}  // namespace quarn
