#pragma once

#include <memory>
#include <string>

#include "sim/battle_services.h"

namespace quarn {

// One placed field fortification.
struct Fort {
  std::string type;
  double x = 0;
  double z = 0;
  double r = 0;
  int team = 1;
  std::shared_ptr<ModelNode> mesh;
};

// What the placed fortifications do at a point for a unit of a team.
struct FortEffect {
  double slow = 1;
  double cover = 1;
};

}  // namespace quarn
