#pragma once

#include <string>

namespace quarn {

// An armed air sortie waiting for its target point.
struct PendingAir {
  int team = 0;
  std::string type_id;
  std::string loadout_id;
};

}  // namespace quarn
