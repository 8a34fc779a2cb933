#pragma once

#include <optional>

#include "sim/air_weapon.h"

namespace quarn {

// The air weapons and countermeasure stocks of a helicopter type; rockets count salvos.
struct AirHeliStores {
  std::optional<AirWeapon> rockets;  // type "rockets"; splash rockets per salvo
  int splash = 0;
  std::optional<AirWeapon> aam;  // infrared
  int flares = 6;
  int chaff = 4;
};

}  // namespace quarn
