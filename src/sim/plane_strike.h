#pragma once

#include <memory>
#include <string>

#include "sim/battle_services.h"
#include "sim/unit_type.h"

namespace quarn {

// One aircraft pass of a plane strike.
struct PlaneStrike {
  std::shared_ptr<ModelNode> mesh;
  const UnitType* def = nullptr;
  int team = 0;
  double tx = 0;
  double tz = 0;
  double dx = 0;  // unit vector of the flight direction
  double dz = 0;
  double spd = 0;  // ground speed, m/s
  double alt = 0;  // absolute flight height, m
  double t = 0;
  double T = 0;
  bool dropped = false;
  std::string tid;  // the aircraft's trail id
};

}  // namespace quarn
