/*
 * Buckets building footprints by grid cell once, so that a point test reads a single cell. The
 * build step copies a building into each cell its reach touches, and the lookup then turns the
 * point into each candidate's own axes.
 */
#include "world/building_grid.h"

#include <cmath>

#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr double MIN_HEIGHT = 0.5;

// Floor, not a plain cast, keeps the cells below zero apart: -10 goes to cell -1, where truncation
// would give 0.
long cell_of(double v) { return static_cast<long>(std::floor(v / BuildingGrid::BLD_CELL)); }

}  // namespace

BuildingGrid BuildingGrid::_make_bld_grid(const std::vector<float>& builds) {
  BuildingGrid grid;
  for (std::size_t i = 0; i + MapData::BUILD_STRIDE <= builds.size(); i += MapData::BUILD_STRIDE) {
    const float* b = &builds[i];
    if (b[5] <= MIN_HEIGHT) continue;
    const Record record{b[0], b[1], b[2] / 2.0, b[3] / 2.0, std::cos(b[4]), std::sin(b[4])};
    const double reach = std::hypot(record[2], record[3]) + MAX_MARGIN;
    for (long cz = cell_of(record[1] - reach); cz <= cell_of(record[1] + reach); ++cz) {
      for (long cx = cell_of(record[0] - reach); cx <= cell_of(record[0] + reach); ++cx) {
        grid.cells_[{cx, cz}].push_back(record);
      }
    }
  }
  return grid;
}

bool BuildingGrid::_pt_in_building(double x, double z, double margin) const {
  const auto found = cells_.find({cell_of(x), cell_of(z)});
  if (found == cells_.end()) return false;
  for (const Record& r : found->second) {
    const double dx = x - r[0];
    const double dz = z - r[1];
    // Undoes the building's yaw: at a quarter turn an offset of (0, 5) becomes local (-5, 0).
    const double local_x = dx * r[4] - dz * r[5];
    const double local_z = dx * r[5] + dz * r[4];
    if (std::abs(local_x) <= r[2] + margin && std::abs(local_z) <= r[3] + margin) return true;
  }
  return false;
}

}  // namespace quarn
