#pragma once

namespace quarn {

// What one blast did to the buildings: buildings hit, of those how many left the intact state and how
// many were destroyed in this call (a building brought down at once counts in both).
struct BuildingHitResult {
  int hit = 0;
  int damaged = 0;
  int destroyed = 0;
};

struct BuildingDamageOptions {
  double building_radius_mul = 1.0;
};

}  // namespace quarn
