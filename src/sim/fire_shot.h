#pragma once

#include <string>

#include "sim/footprint.h"

namespace quarn {

// One scheduled round of a fire mission.
struct FireShot {
  double launch_t = 0;        // battle clock time of launch, s
  std::string kind = "ffe";   // "range" for an adjust mission's ranging round
  double cep = 80;            // accuracy radius, m
  GroundPoint sheaf;          // offset of this round's aim from the target point, m
  double power = 0;
};

}  // namespace quarn
