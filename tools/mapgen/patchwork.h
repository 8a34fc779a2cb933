#pragma once

#include <functional>

#include "block_filler.h"
#include "grid_district.h"
#include "map_builder.h"

namespace quarn {

// An irregular quarter: small street grids, each turned its own way, laid over the cells of a jittered
// lattice of seeds (each point belongs to its nearest seed).
struct Patchwork {
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the box the seeds cover
  double cell = 600.0;                    // seed spacing
  double base_rot = 0.0;
  double rot_spread = 0.4;  // radians either side of base_rot
  double spacing_min = 60.0;
  double spacing_max = 110.0;
  std::function<bool(double x, double z)> inside;
  // Class and width of a patch's streets; every fourth line gets `major`.
  LineRoad minor{1, 8.0};
  LineRoad major{2, 12.0};

  void set_box(GroundPoint from, GroundPoint to) {
    x0 = from.x;
    z0 = from.z;
    x1 = to.x;
    z1 = to.z;
  }
};

void lay_patchwork(MapBuilder& map, Rng& rng, const Patchwork& patches, const BlockLook& look);

}  // namespace quarn
