#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

namespace quarn {

// The city's street blocks: the pieces of ground that the road lines and the water cut the map into,
// numbered from 0; roads and water belong to none (-1).
class StreetBlocks {
 public:
  // `cuts` marks the cells that bound blocks (roads drawn wide enough to stay unbroken, water).
  explicit StreetBlocks(const Raster& cuts);

  int block_at(double x, double z) const;
  int count() const { return count_; }
  // Whether a cell under the point is a cut.
  bool cut_at(double x, double z) const { return block_at(x, z) < 0; }

 private:
  double cell_;
  int res_;
  int count_ = 0;
  std::vector<std::int32_t> labels_;
};

}  // namespace quarn
