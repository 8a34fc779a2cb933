#pragma once

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace quarn {

// The map's building footprints on an 80 m grid, for "is this point inside a building" tests. A record
// is entered in every cell the square of half side (half diagonal + 6 m) around its centre touches, so
// margins up to 6 m are found from the point's own cell.
class BuildingGrid {
 public:
  static constexpr double BLD_CELL = 80.0;
  static constexpr double MAX_MARGIN = 6.0;

  BuildingGrid() = default;
  // From packed buildings (x, z, w, d, rot, h each); buildings of 0.5 m or less are left out.
  static BuildingGrid _make_bld_grid(const std::vector<float>& builds);

  // True when (x, z) lies inside some footprint grown by `margin` on every side.
  bool _pt_in_building(double x, double z, double margin) const;
  bool empty() const { return cells_.empty(); }

 private:
  // x, z, half width, half depth, cos rot, sin rot.
  using Record = std::array<double, 6>;
  std::map<std::pair<long, long>, std::vector<Record>> cells_;
};

}  // namespace quarn
