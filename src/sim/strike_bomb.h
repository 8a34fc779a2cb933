#pragma once

#include <string>

#include "sim/transient_marks.h"

namespace quarn {

// One bomb of a plane strike, falling to its impact point.
struct StrikeBomb {
  double x = 0;
  double z = 0;
  double power = 0;
  int team = 0;
  std::string ammo;
  double timer = 0;  // seconds left to impact
  double ttl = 0;    // the timer's starting value
  MarkPoint from;    // release point
  std::string tid;
};

}  // namespace quarn
