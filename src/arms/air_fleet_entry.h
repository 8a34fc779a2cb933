#pragma once

#include <vector>

namespace quarn {

// One plane type of a team's fleet; returning holds the clock times at which rearming airframes are ready.
struct FleetEntry {
  int total = 2;
  int lost = 0;
  std::vector<double> returning;
};

}  // namespace quarn
