#pragma once

#include <vector>

#include "sim/cover.h"

namespace quarn::testing_grids {

struct Box {
  double x, z, w, d, rot, h;
};

inline std::vector<float> pack(const std::vector<Box>& boxes) {
  std::vector<float> packed;
  for (const Box& b : boxes) {
    for (const double v : {b.x, b.z, b.w, b.d, b.rot, b.h}) packed.push_back(static_cast<float>(v));
  }
  return packed;
}

// A grid with the city-map settings over a small square map.
inline CoverGrid city_grid(const std::vector<Box>& boxes, double size = 480.0) {
  CoverGrid grid;
  grid.use_city_settings();
  grid.build(pack(boxes), size);
  return grid;
}

// A box whose path-grid footprint is exactly the path cells i0..i1 × j0..j1 (12 m cells, 1 m margin).
inline Box cells_box(int i0, int j0, int i1, int j1) {
  return {6.0 * (i0 + i1 + 1), 6.0 * (j0 + j1 + 1), 12.0 * (i1 - i0 + 1) - 2.0, 12.0 * (j1 - j0 + 1) - 2.0, 0.0,
          10.0};
}

}  // namespace quarn::testing_grids
