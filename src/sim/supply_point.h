#pragma once

namespace quarn {

// A team's supply circle: the rally point of the attackers, or an objective the defender holds.
struct SupplyPoint {
  double x = 0;
  double z = 0;
  double r = 0;  // m
};

}  // namespace quarn
