#pragma once

#include <vector>

#include "city_plan.h"
#include "city_source.h"
#include "core/json_util.h"

namespace quarn {

// Where a landmark stands: its meta entry and the footprint it takes from the surveyed buildings.
struct LandmarkSite {
  std::string kind;
  GroundPoint at;
  double w = 0, d = 0, h = 0;
  double rot = 0;  // of the footprint, as building records turn (the meta entry turns the other way)
  double base_share = 1.0;

  // The meta entry; landmarks turn their own x axis to (cos rot, -sin rot).
  Json entry() const;
  // Whether a building centre lies on the site: the model's widest part grown by `margin`.
  bool covers(double x, double z, double margin) const;
};

// The site of a landmark after its spec, on the surveyed buildings of the city.
LandmarkSite find_landmark_site(const LandmarkSpec& spec, const CitySource& source);

}  // namespace quarn
