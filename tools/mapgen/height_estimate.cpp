/*
 * Summarises the surveyed buildings once, so that later height queries only read. The constructor
 * sorts the measured buildings into square cells and boils the 3 × 3 cells around each one down to
 * a count, a typical height and a median footprint. height() hands a surveyed height back
 * untouched; otherwise it scales the typical height of the building's cell by footprint, or falls
 * back to the rule's storey table where too few were surveyed.
 */
#include "height_estimate.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

constexpr double CELL = 250.0;  // surveyed buildings are gathered over 3 × 3 of these
// The surveyed ones are the notable ones, towers and their pieces: the plainer buildings left at the
// default stand nearer the low end of them.
constexpr double TYPICAL_SHARE = 0.3;
constexpr double AREA_POWER = 0.35;  // how strongly height follows the footprint against its neighbours
constexpr double MIN_SCALE = 0.35;
constexpr double MAX_SCALE = 1.5;
constexpr double JITTER = 0.3;        // ±15 %
constexpr double MIN_HEIGHT = 3.5;

// Reorders v and needs at least one value, as size() - 1 would wrap on an empty one. The index
// rounds down: 8 values at share 0.3 give 2.1, so the third smallest.
double quantile(std::vector<double>& v, double share) {
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(v.size() - 1) * share);
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

}  // namespace

// The fractional part of a strongly magnified sine. k gives another series for the same spot, and
// floor keeps negative sines in range: -2.3 becomes 0.7.
double position_hash(double x, double z, int k) {
  const double s = std::sin(x * 0.031 + z * 0.057 + 1.73 * k) * 43758.5453;
  return s - std::floor(s);
}

HeightEstimate::HeightEstimate(const std::vector<ExtractBuilding>& buildings, double size_m, HeightRule rule)
    : rule_(std::move(rule)), cell_(CELL), side_(static_cast<int>(std::ceil(size_m / CELL))) {
  std::vector<std::vector<const ExtractBuilding*>> cells(static_cast<std::size_t>(side_ * side_));
  auto index = [&](int i, int j) { return static_cast<std::size_t>(j * side_ + i); };
  for (const ExtractBuilding& b : buildings) {
    if (!b.measured) continue;
    const int i = std::clamp(static_cast<int>(b.x / cell_), 0, side_ - 1);
    const int j = std::clamp(static_cast<int>(b.z / cell_), 0, side_ - 1);
    cells[index(i, j)].push_back(&b);
  }
  locals_.resize(cells.size());
  std::vector<double> hs, areas;
  for (int j = 0; j < side_; ++j) {
    for (int i = 0; i < side_; ++i) {
      hs.clear();
      areas.clear();
      for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
          if (i + di < 0 || j + dj < 0 || i + di >= side_ || j + dj >= side_) continue;
          for (const ExtractBuilding* b : cells[index(i + di, j + dj)]) {
            hs.push_back(b->h);
            areas.push_back(b->area);
          }
        }
      }
      Local& local = locals_[index(i, j)];
      local.surveyed = static_cast<int>(hs.size());
      if (!hs.empty()) {
        local.typical_h = quantile(hs, TYPICAL_SHARE);
        local.median_area = quantile(areas, 0.5);
      }
    }
  }
}

const HeightEstimate::Local& HeightEstimate::local_at(double x, double z) const {
  const int i = std::clamp(static_cast<int>(x / cell_), 0, side_ - 1);
  const int j = std::clamp(static_cast<int>(z / cell_), 0, side_ - 1);
  return locals_[static_cast<std::size_t>(j * side_ + i)];
}

double HeightEstimate::height(const ExtractBuilding& b) const {
  if (b.measured) return b.h;
  const double jitter = 1.0 - JITTER / 2 + JITTER * position_hash(b.x, b.z, 3);
  const Local& local = local_at(b.x, b.z);
  if (local.surveyed >= rule_.min_surveyed && local.median_area > 0) {
    // Twice the median area gives 2^0.35, about 1.27 times the height; four times would give 1.62
    // and is cut to 1.5.
    const double scale = std::clamp(std::pow(b.area / local.median_area, AREA_POWER), MIN_SCALE, MAX_SCALE);
    return std::max(MIN_HEIGHT, local.typical_h * scale * jitter);
  }
  double storeys = rule_.storeys_by_area.empty() ? 2.0 : rule_.storeys_by_area.back().second;
  // The first limit that holds the area wins, so the table must ascend. An area above the last
  // limit keeps the last entry's storeys, set above.
  for (const auto& [up_to, n] : rule_.storeys_by_area) {
    if (b.area <= up_to) {
      storeys = n;
      break;
    }
  }
  return std::max(MIN_HEIGHT, storeys * rule_.storey * jitter);
}

}  // namespace quarn
