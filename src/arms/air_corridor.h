#pragma once

#include "sim/footprint.h"

namespace quarn {

// Where a team's aircraft enter and leave the battle, and the unit direction from the centre.
struct AirCorridor {
  GroundPoint entry;
  GroundPoint exit;
  GroundPoint dir;
};

}  // namespace quarn
