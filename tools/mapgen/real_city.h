#pragma once

#include <cstddef>

#include "building_selection.h"
#include "city_plan.h"
#include "city_source.h"
#include "ground_painter.h"
#include "map_builder.h"

namespace quarn {

// What a real city's map kept of its survey, and what it left out and why.
struct CityReport {
  std::size_t surveyed = 0;
  std::size_t bad_fit = 0;    // rectangles under 30 % covered by the building, or slivers under 1 m
  std::size_t off_land = 0;   // centre on water or off the map
  std::size_t landmarks = 0;  // standing where a landmark is drawn
  SelectionCounts selection;
  std::size_t buildings = 0;  // on the map, landmark bases included
  std::size_t roads = 0;
  std::size_t ground_roads = 0;  // drawn on the ground image only
  std::size_t trees = 0;
  std::size_t special_roads = 0;
};

// Fills a fresh 20 km map from a city's survey after its plan and returns the colours of its ground
// image.
GroundLook build_real_city(MapBuilder& map, const CitySource& source, const CityPlan& plan, CityReport& report);

}  // namespace quarn
