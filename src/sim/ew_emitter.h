#pragma once

#include <string>

namespace quarn {

struct Unit;

// A jammer radiating in this tick; the list of them is rebuilt every tick.
struct EwEmitter {
  Unit* unit = nullptr;
  int team = 0;
  double x = 0;
  double z = 0;
  std::string mode;
  double radius = 0;
  double strength = 1;
};

}  // namespace quarn
