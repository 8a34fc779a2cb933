// Landmark distances of PathGrid: exact shortest-path distances from a few cells of one region, stored
// rounded down to eighths of a cell.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

#include "sim/pathgrid.h"

namespace quarn {
namespace {

constexpr int kEighthShift = 17;  // a stored step is kStraight / 8
constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();
// Distances stay below this, so that adding one more step cannot overflow: about 4000 cells.
constexpr std::uint32_t kMaxDistance = kUnreached - (std::uint32_t{1} << 21);
static_assert((kMaxDistance >> kEighthShift) < 0xFFFF, "stored distances stay below the far mark");

}  // namespace

PathGrid::Cost PathGrid::landmark_bound(int node) const {
  const LandmarkDistance* at = &landmarks_[static_cast<std::size_t>(node) * static_cast<std::size_t>(landmarks_per_node_)];
  int best = 0;
  for (int k = 0; k < landmarks_per_node_; ++k) {
    if (at[k] == kFar || goal_landmarks_[static_cast<std::size_t>(k)] == kFar) continue;
    best = std::max(best, std::abs(static_cast<int>(at[k]) - static_cast<int>(goal_landmarks_[static_cast<std::size_t>(k)])));
  }
  // Both stored values are rounded down, so the true difference exceeds the stored one less one step.
  return best > 1 ? static_cast<Cost>(best - 1) << kEighthShift : 0;
}

namespace {

// The eight moves as offsets, straight ones first; bit k of a node's move byte allows move k.
struct Move {
  int dx, dy;
  std::int64_t cost;
};
constexpr Move kMoves[8] = {{1, 0, PathGrid::kStraight},   {-1, 0, PathGrid::kStraight}, {0, 1, PathGrid::kStraight},
                            {0, -1, PathGrid::kStraight},  {1, 1, PathGrid::kDiagonal},  {1, -1, PathGrid::kDiagonal},
                            {-1, 1, PathGrid::kDiagonal},  {-1, -1, PathGrid::kDiagonal}};

}  // namespace

std::vector<std::uint8_t> PathGrid::allowed_moves() const {
  const auto nodes = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(stride_);
  std::vector<std::uint8_t> open(nodes, 0);
  for (int y = 1; y <= side_; ++y) {
    for (int x = 1; x <= side_; ++x) open[static_cast<std::size_t>(y * stride_ + x)] = open_at(x, y) ? 1 : 0;
  }
  std::vector<std::uint8_t> moves(nodes, 0);
  for (int y = 1; y <= side_; ++y) {
    for (int x = 1; x <= side_; ++x) {
      const int node = y * stride_ + x;
      if (open[static_cast<std::size_t>(node)] == 0) continue;
      const auto at = [&](int dx, int dy) { return open[static_cast<std::size_t>(node + dx + dy * stride_)] != 0; };
      unsigned allowed = 0;
      for (int k = 0; k < 8; ++k) {
        const Move& m = kMoves[k];
        const bool corner_free = m.dx == 0 || m.dy == 0 || (at(m.dx, 0) && at(0, m.dy));
        if (corner_free && at(m.dx, m.dy)) allowed |= 1u << k;
      }
      moves[static_cast<std::size_t>(node)] = static_cast<std::uint8_t>(allowed);
    }
  }
  return moves;
}

// Dijkstra over the allowed moves. Buckets one straight step wide hold the nodes by distance: every step
// is at least that long, so the nodes of one bucket cannot shorten each other and leave it in any order,
// each into one of the next two buckets.
void PathGrid::distances_from(int source, const std::vector<std::uint8_t>& moves,
                              std::vector<std::uint32_t>& distance) const {
  distance.assign(moves.size(), kUnreached);
  std::array<std::vector<int>, 3> buckets;
  distance[static_cast<std::size_t>(source)] = 0;
  buckets[0].push_back(source);
  int offsets[8];
  for (int k = 0; k < 8; ++k) offsets[k] = kMoves[k].dx + kMoves[k].dy * stride_;
  const auto bucket_of = [](std::uint32_t d) { return d >> 20; };
  for (std::uint32_t b = 0; !(buckets[0].empty() && buckets[1].empty() && buckets[2].empty()); ++b) {
    std::vector<int>& current = buckets[b % 3];
    for (const int node : current) {
      const std::uint32_t d = distance[static_cast<std::size_t>(node)];
      if (bucket_of(d) != b || d > kMaxDistance) continue;  // left behind by a shorter way, or too far
      for (unsigned allowed = moves[static_cast<std::size_t>(node)]; allowed != 0; allowed &= allowed - 1) {
        const int k = std::countr_zero(allowed);
        const int next = node + offsets[k];
        const auto nd = static_cast<std::uint32_t>(d + kMoves[k].cost);
        auto& held = distance[static_cast<std::size_t>(next)];
        if (nd >= held) continue;
        held = nd;
        buckets[bucket_of(nd) % 3].push_back(next);
      }
    }
    current.clear();
  }
}

void PathGrid::build_landmarks(std::span<const std::int32_t> region_of_cell, std::int32_t region, int count) {
  landmarks_per_node_ = 0;
  landmarks_.clear();
  if (count <= 0 || region < 0 ||
      region_of_cell.size() != static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_)) {
    return;
  }
  // Calls visit(node, x, y) for every open cell of the region in index order.
  const auto for_region_cells = [&](const auto& visit) {
    for (int j = 0; j < side_; ++j) {
      const std::int32_t* labels = &region_of_cell[static_cast<std::size_t>(j) * static_cast<std::size_t>(side_)];
      for (int i = 0; i < side_; ++i) {
        if (labels[i] == region && open_at(i + 1, j + 1)) visit((j + 1) * stride_ + i + 1, i + 1, j + 1);
      }
    }
  };
  // The region's node farthest by `far`, the first in index order on equal values; -1 for an empty region.
  const auto farthest = [&](const auto& far) {
    std::int64_t best_value = -1;
    int best_node = -1;
    for_region_cells([&](int node, int x, int y) {
      const std::int64_t value = far(node, x, y);
      if (value > best_value) {
        best_value = value;
        best_node = node;
      }
    });
    return best_node;
  };

  // The first landmark: the cell farthest in a straight line from the region's first cell.
  const auto first_cell = std::find(region_of_cell.begin(), region_of_cell.end(), region);
  if (first_cell == region_of_cell.end()) return;
  const auto first_index = static_cast<int>(first_cell - region_of_cell.begin());
  const GridCell first{first_index % side_ + 1, first_index / side_ + 1};
  int landmark = farthest([&](int, int x, int y) { return octile(x - first.i, y - first.j); });
  if (landmark < 0) return;  // the region has no open cell

  const std::vector<std::uint8_t> moves = allowed_moves();
  std::vector<std::uint32_t> distance;
  const auto width = static_cast<std::size_t>(count);
  landmarks_.assign(moves.size() * width, kFar);
  for (std::size_t k = 0; k < width; ++k) {
    distances_from(landmark, moves, distance);
    for (std::size_t node = 0; node < distance.size(); ++node) {
      const std::uint32_t d = distance[node];
      if (d <= kMaxDistance) landmarks_[node * width + k] = static_cast<LandmarkDistance>(d >> kEighthShift);
    }
    if (k + 1 == width) break;
    // The next landmark: the node farthest from its nearest earlier landmark.
    landmark = farthest([&](int node, int, int) {
      std::int64_t nearest = -1;
      for (std::size_t j = 0; j <= k; ++j) {
        const LandmarkDistance d = landmarks_[static_cast<std::size_t>(node) * width + j];
        if (d != kFar) nearest = nearest < 0 ? d : std::min<std::int64_t>(nearest, d);
      }
      return nearest;
    });
  }
  landmarks_per_node_ = count;
}

}  // namespace quarn
