#pragma once

#include "sim/footprint.h"

namespace quarn {

// The extracts' map projection: WGS84 azimuthal equidistant about the box centre, giving box metres
// (x east of the west edge, z south of the north edge of a box `box_size` wide).
class AzimuthalProjection {
 public:
  AzimuthalProjection(double centre_lat, double centre_lon, double box_size)
      : lat0_(centre_lat), lon0_(centre_lon), half_(box_size / 2) {}

  // Nothing sensible for points near the far side of the Earth; the boxes are 20 km wide.
  GroundPoint to_box(double lat, double lon) const;

 private:
  double lat0_, lon0_, half_;
};

}  // namespace quarn
