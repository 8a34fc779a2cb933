#pragma once

#include <string>

#include "platform/ui/color.h"

namespace quarn {

struct Unit;

// A ring the overlay draws around a unit this frame; it follows the unit's current position.
struct RangeRing {
  const Unit* u = nullptr;
  double r = 0.0;  // m
  Color col;
  std::string txt;
};

}  // namespace quarn
