#pragma once

#include <string>
#include <vector>

#include "sim/air_weapon.h"

namespace quarn {

// One loadout of a plane type; mission is "strike", "cap" or "sead".
struct LoadoutDef {
  std::string id;
  std::string name;
  std::string short_name;
  std::string mission;
  std::string desc;
  std::vector<AirWeapon> weapons;
};

}  // namespace quarn
