#pragma once

#include <cstddef>

#include "city_plan.h"
#include "city_source.h"
#include "ground_painter.h"
#include "map_builder.h"

namespace quarn {

// The plans of the three real cities, after the places of their surveys.
CityPlan manhattan_plan(const CitySource& source);
CityPlan tokyo_plan(const CitySource& source);
CityPlan sanfrancisco_plan(const CitySource& source);

// The counts the battle's rule checks expect of the older built-in map.
inline constexpr std::size_t LEGACY_BUILDINGS = 3382;
inline constexpr std::size_t LEGACY_ROADS = 697;

// The older built-in map: raw heights relative to 1800 m with 1.5 times exaggeration, no meta block.
GroundLook build_legacy(MapBuilder& map);

}  // namespace quarn
