/*
 * Turns shapes given in metres into cell values, testing each cell by its centre at (i + 0.5) * c.
 * The drawing methods first clip their row and column ranges to the raster, because set itself
 * checks no bounds; shapes may therefore hang over the map's edge. Each one overwrites what is
 * there, so where shapes overlap the last one drawn wins.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace quarn {

std::uint8_t Raster::at_point(double x, double z) const {
  // A point exactly on the far edge would give index res_, so the clamp puts it in the last cell.
  const int i = std::clamp(static_cast<int>(std::floor(x / cell())), 0, res_ - 1);
  const int j = std::clamp(static_cast<int>(std::floor(z / cell())), 0, res_ - 1);
  return at(i, j);
}

void Raster::fill_polygon(const std::vector<std::vector<GroundPoint>>& rings, std::uint8_t v) {
  const double c = cell();
  // The crossings of every edge with the rows of cell centres it spans, row by row; an edge spans the
  // rows whose centre lies in [its lower z, its upper z), so a vertex is crossed once.
  int row_lo = res_, row_hi = -1;
  for (const auto& ring : rings) {
    for (const GroundPoint& p : ring) {
      // The first row whose centre is at or above the point: with 10 m cells, z = 14 gives
      // ceil(0.9) = 1, whose centre is at 15.
      const int row = static_cast<int>(std::ceil(p.z / c - 0.5));
      row_lo = std::min(row_lo, row);
      row_hi = std::max(row_hi, row - 1);
    }
  }
  row_lo = std::max(row_lo, 0);
  row_hi = std::min(row_hi, res_ - 1);
  // Also ends the call when there are no points, or when the shape lies off the map or between two
  // rows of centres.
  if (row_lo > row_hi) return;
  std::vector<std::vector<double>> crossings(static_cast<std::size_t>(row_hi - row_lo + 1));
  for (const auto& ring : rings) {
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const GroundPoint a = ring[k];
      // The modulo joins the last point back to the first, so a ring need not repeat its first
      // point.
      const GroundPoint b = ring[(k + 1) % ring.size()];
      if (a.z == b.z) continue;
      // Rows whose centre z lies in [min, max) of the edge: each crossing is counted once.
      const double z0 = std::min(a.z, b.z);
      const double z1 = std::max(a.z, b.z);
      const int first = std::max(row_lo, static_cast<int>(std::ceil(z0 / c - 0.5)));
      const int last = std::min(row_hi, static_cast<int>(std::ceil(z1 / c - 0.5)) - 1);
      for (int j = first; j <= last; ++j) {
        const double z = (j + 0.5) * c;
        crossings[static_cast<std::size_t>(j - row_lo)].push_back(a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z));
      }
    }
  }
  for (int j = row_lo; j <= row_hi; ++j) {
    // Crossings of all rings share one list, which makes inner rings holes: an outer ring crossed
    // at 0 and 100 and an inner one at 40 and 60 fill 0 to 40 and 60 to 100.
    auto& xs = crossings[static_cast<std::size_t>(j - row_lo)];
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Cells whose centre lies in [xs[k], xs[k + 1]).
      const int i0 = std::max(0, static_cast<int>(std::ceil(xs[k] / c - 0.5)));
      const int i1 = std::min(res_ - 1, static_cast<int>(std::ceil(xs[k + 1] / c - 0.5)) - 1);
      for (int i = i0; i <= i1; ++i) set(i, j, v);
    }
  }
}

// Each segment is drawn separately with round ends, which closes the joints at bends; a list of
// fewer than two points draws nothing.
void Raster::draw_line(const std::vector<GroundPoint>& pts, double half_width, std::uint8_t v) {
  const double c = cell();
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const GroundPoint a = pts[k];
    const GroundPoint b = pts[k + 1];
    const int i0 = std::max(0, static_cast<int>(std::floor((std::min(a.x, b.x) - half_width) / c)));
    const int i1 = std::min(res_ - 1, static_cast<int>(std::floor((std::max(a.x, b.x) + half_width) / c)));
    const int j0 = std::max(0, static_cast<int>(std::floor((std::min(a.z, b.z) - half_width) / c)));
    const int j1 = std::min(res_ - 1, static_cast<int>(std::floor((std::max(a.z, b.z) + half_width) / c)));
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        // A half width of at least half a cell's diagonal, about 5.7 m for 8 m cells, leaves no
        // gaps along the line; a thinner one can slip between centres.
        if (squared_distance_to_segment({(i + 0.5) * c, (j + 0.5) * c}, a, b) <= half_width * half_width) set(i, j, v);
      }
    }
  }
}

void Raster::fill_rectangle(const FootprintFrame& frame, double w, double d, std::uint8_t v) {
  const double c = cell();
  // The extents give the upright box around the turned rectangle, so only cells in that box need
  // the exact test; the frame takes half sizes.
  const double ex = frame.extent_x(w / 2, d / 2);
  const double ez = frame.extent_z(w / 2, d / 2);
  const int i0 = std::max(0, static_cast<int>(std::floor((frame.x - ex) / c)));
  const int i1 = std::min(res_ - 1, static_cast<int>(std::floor((frame.x + ex) / c)));
  const int j0 = std::max(0, static_cast<int>(std::floor((frame.z - ez) / c)));
  const int j1 = std::min(res_ - 1, static_cast<int>(std::floor((frame.z + ez) / c)));
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      if (frame.contains((i + 0.5) * c, (j + 0.5) * c, w / 2, d / 2)) set(i, j, v);
    }
  }
}

}  // namespace quarn
