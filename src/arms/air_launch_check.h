#pragma once

#include <string>

#include "arms/air_loadout.h"

namespace quarn {

struct UnitType;

// The answer of the launch check; def and loadout are set only when ok.
struct LaunchCheck {
  bool ok = false;
  std::string error;
  double cost = 0.0;
  const UnitType* def = nullptr;
  const LoadoutDef* loadout = nullptr;
};

}  // namespace quarn
