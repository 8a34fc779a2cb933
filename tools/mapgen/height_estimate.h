#pragma once

#include <vector>

#include "city_plan.h"
#include "cities/city_extract.h"

namespace quarn {

// Heights of the buildings a source left at its default height, from the surveyed buildings around them
// and their footprint area (see HeightRule).
class HeightEstimate {
 public:
  HeightEstimate(const std::vector<ExtractBuilding>& buildings, double size_m, HeightRule rule);

  // The building's height: as surveyed, else estimated.
  double height(const ExtractBuilding& b) const;

 private:
  struct Local {
    int surveyed = 0;
    double typical_h = 0;
    double median_area = 0;
  };
  const Local& local_at(double x, double z) const;

  HeightRule rule_;
  double cell_;
  int side_;
  std::vector<Local> locals_;
};

// A value in [0, 1) fixed by a map position, for variety that does not depend on the order of work.
double position_hash(double x, double z, int k);

}  // namespace quarn
