#pragma once

#include <string>

namespace quarn {

struct Unit;

// One radiating enemy unit: kind "radar", "sam" or "ew", with its position when described.
struct EmitterInfo {
  std::string kind;
  Unit* unit = nullptr;
  std::string label;
  double x = 0.0;
  double z = 0.0;
};

}  // namespace quarn
