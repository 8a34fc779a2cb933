#pragma once

#include <cstdint>
#include <vector>

#include "sim/footprint.h"

namespace quarn {

// A square grid of byte cells over the map, cell (i, j) covering x in [i c, (i + 1) c) and z likewise.
// Shapes are drawn onto the cells whose centres they cover.
class Raster {
 public:
  Raster(double size_m, int res) : size_(size_m), res_(res), cells_(static_cast<std::size_t>(res) * res, 0) {}

  int res() const { return res_; }
  double cell() const { return size_ / res_; }
  std::uint8_t at(int i, int j) const { return cells_[static_cast<std::size_t>(j) * res_ + i]; }
  void set(int i, int j, std::uint8_t v) { cells_[static_cast<std::size_t>(j) * res_ + i] = v; }
  // The cell under a map point, clamped onto the raster.
  std::uint8_t at_point(double x, double z) const;
  const std::vector<std::uint8_t>& cells() const { return cells_; }

  // Sets the cells inside a polygon (its rings by the even-odd rule) to v.
  void fill_polygon(const std::vector<std::vector<GroundPoint>>& rings, std::uint8_t v);
  // Sets the cells within half_width of a polyline to v.
  void draw_line(const std::vector<GroundPoint>& pts, double half_width, std::uint8_t v);
  // Sets the cells inside an oriented rectangle (full sizes w, d) to v.
  void fill_rectangle(const FootprintFrame& frame, double w, double d, std::uint8_t v);

 private:
  double size_;
  int res_;
  std::vector<std::uint8_t> cells_;
};

}  // namespace quarn
