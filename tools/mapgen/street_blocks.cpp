/*
 * Numbers the connected pieces of uncut ground by flood fill once, in the constructor, so that a
 * later lookup is a single array read.
 */
#include "street_blocks.h"

#include <algorithm>
#include <cmath>

namespace quarn {

StreetBlocks::StreetBlocks(const Raster& cuts)
    : cell_(cuts.cell()), res_(cuts.res()), labels_(static_cast<std::size_t>(res_) * res_, -1) {
  // A flood over the four neighbours from every cell not yet numbered.
  std::vector<int> queue;
  // Starts run row by row, so block numbers follow the first cell met in that order.
  for (int start = 0; start < res_ * res_; ++start) {
    if (labels_[static_cast<std::size_t>(start)] >= 0 || cuts.cells()[static_cast<std::size_t>(start)] != 0) continue;
    const int label = count_++;
    labels_[static_cast<std::size_t>(start)] = label;
    queue.assign(1, start);
    while (!queue.empty()) {
      const int c = queue.back();
      queue.pop_back();
      const int i = c % res_;
      const int j = c / res_;
      // Edge tests stop a step from wrapping between rows: with res_ 4, cell 3 must not reach cell
      // 4.
      const int next[4] = {i > 0 ? c - 1 : -1, i + 1 < res_ ? c + 1 : -1, j > 0 ? c - res_ : -1,
                           j + 1 < res_ ? c + res_ : -1};
      for (const int n : next) {
        if (n < 0 || labels_[static_cast<std::size_t>(n)] >= 0 || cuts.cells()[static_cast<std::size_t>(n)] != 0)
          continue;
        // Labelling before pushing lets each cell enter the queue only once.
        labels_[static_cast<std::size_t>(n)] = label;
        queue.push_back(n);
      }
    }
  }
}

int StreetBlocks::block_at(double x, double z) const {
  // A point off the map takes the nearest edge cell's label.
  const int i = std::clamp(static_cast<int>(std::floor(x / cell_)), 0, res_ - 1);
  const int j = std::clamp(static_cast<int>(std::floor(z / cell_)), 0, res_ - 1);
  return labels_[static_cast<std::size_t>(j) * res_ + i];
}

}  // namespace quarn
