#pragma once

#include <string_view>
#include <vector>

#include "arms/air_frame.h"
#include "arms/air_heli_stores.h"
#include "arms/air_loadout.h"

namespace quarn {

inline constexpr double RTB_MARGIN = 20.0;     // s of fuel at which an aircraft turns for home
inline constexpr double MISSILE_SPEED = 650.0;  // m/s, ground-launched air-defence missiles
inline constexpr double AAM_DECOY_IR = 0.58;
inline constexpr double AAM_DECOY_RADAR = 0.45;
inline constexpr int HELI_DEFAULT_FLARES = 6;
inline constexpr int HELI_DEFAULT_CHAFF = 4;
inline constexpr double HELI_REARM_HP = 6.0;      // per second
inline constexpr double HELI_REARM_ROUNDS = 1.0;  // per second
inline constexpr double HELI_REARM_ROCKET = 0.14;
inline constexpr double HELI_REARM_AAM = 0.22;

// The loadouts of a plane type in table order; empty for a type without any.
const std::vector<LoadoutDef>& LOADOUTS(std::string_view plane_type);
// The airframe of a plane type, else the default frame.
const AirFrame& FRAMES(std::string_view plane_type);
// The stores of a helicopter type, else the default stocks without weapons.
const AirHeliStores& HELI_AIR(std::string_view heli_type);
// m inside which a ground air-defence unit cannot engage.
double AD_MIN_RANGE(std::string_view unit_type);
// s between two missiles of a ground air-defence unit.
double RELOAD(std::string_view unit_type);

}  // namespace quarn
