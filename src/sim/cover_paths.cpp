// Path finding and reachability over the path grid of CoverGrid.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sim/cover.h"

namespace quarn {
namespace {

constexpr int kNearestFreeRings = 13;
constexpr int kSmoothingLookahead = 6;
constexpr double kCandidateSpacing = 0.1;
// Landmarks of the main region, where move orders and spawn points lead every search.
constexpr int kMainLandmarks = 2;

int sign(int v) { return (v > 0) - (v < 0); }

bool near(GroundPoint a, GroundPoint b, double distance) {
  return std::hypot(a.x - b.x, a.z - b.z) <= distance;
}

}  // namespace

void CoverGrid::_build_astar() {
  astar.setup(GPN);
  for (int j = 0; j < GPN; ++j) {
    for (int i = 0; i < GPN; ++i) {
      if (path_blocked[static_cast<std::size_t>(j * GPN + i)] == 0) astar.set_solid(i, j, false);
    }
  }
}

void CoverGrid::compute_main_component() {
  const auto count = path_blocked.size();
  comp_label.assign(count, -1);
  comp_main.assign(count, 0);
  main_root.assign(count, -1);
  main_id = -1;
  const int side = GPN;
  const auto free_at = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < side && j < side && path_blocked[static_cast<std::size_t>(j * side + i)] == 0;
  };

  // Regions: breadth-first floods over the eight neighbours under the finder's corner rule. The roots
  // are not needed yet, so their storage holds the flood's queue.
  std::vector<std::int32_t>& queue = main_root;
  int next_label = 0;
  std::size_t main_size = 0;
  for (std::size_t start = 0; start < count; ++start) {
    if (path_blocked[start] != 0 || comp_label[start] >= 0) continue;
    const int label = next_label++;
    std::size_t tail = 0;
    queue[tail++] = static_cast<std::int32_t>(start);
    comp_label[start] = label;
    for (std::size_t head = 0; head < tail; ++head) {
      const int cell = queue[head];
      const int i = cell % side;
      const int j = cell / side;
      // Free neighbours by offset (dx + 1, dz + 1); a diagonal also needs both cells beside it.
      bool open[3][3];
      if (i > 0 && j > 0 && i + 1 < side && j + 1 < side) {
        for (int dz = -1; dz <= 1; ++dz) {
          const std::uint8_t* row = &path_blocked[static_cast<std::size_t>(cell + dz * side)];
          for (int dx = -1; dx <= 1; ++dx) open[dz + 1][dx + 1] = row[dx] == 0;
        }
      } else {
        for (int dz = -1; dz <= 1; ++dz) {
          for (int dx = -1; dx <= 1; ++dx) open[dz + 1][dx + 1] = free_at(i + dx, j + dz);
        }
      }
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dz == 0) || !open[dz + 1][dx + 1]) continue;
          if (dx != 0 && dz != 0 && (!open[1][dx + 1] || !open[dz + 1][1])) continue;
          const int next = cell + dz * side + dx;
          auto& next_label_ref = comp_label[static_cast<std::size_t>(next)];
          if (next_label_ref >= 0) continue;
          next_label_ref = label;
          queue[tail++] = next;
        }
      }
    }
    if (tail > main_size) {
      main_size = tail;
      main_id = label;
    }
  }
  std::fill(main_root.begin(), main_root.end(), -1);
  astar.build_landmarks(comp_label, main_id, kMainLandmarks);
  if (main_id < 0) return;

  // Roots: one wave from every main-region cell at once over the four orthogonal neighbours, taken
  // layer by layer; the first layer is every main cell in index order, its own root.
  std::vector<std::int32_t> layer;
  std::vector<std::int32_t> next_layer;
  for (std::size_t cell = 0; cell < count; ++cell) {
    if (comp_label[cell] != main_id) continue;
    comp_main[cell] = 1;
    main_root[cell] = static_cast<std::int32_t>(cell);
  }
  const auto spread = [&](int cell) {
    const int i = cell % side;
    const int j = cell / side;
    const std::int32_t root = main_root[static_cast<std::size_t>(cell)];
    const auto reach = [&](bool inside, int next) {
      if (!inside) return;
      auto& next_root = main_root[static_cast<std::size_t>(next)];
      if (next_root >= 0) return;
      next_root = root;
      next_layer.push_back(next);
    };
    reach(i + 1 < side, cell + 1);
    reach(i > 0, cell - 1);
    reach(j + 1 < side, cell + side);
    reach(j > 0, cell - side);
  };
  for (std::size_t cell = 0; cell < count; ++cell) {
    if (comp_main[cell] != 0) spread(static_cast<int>(cell));
  }
  while (!next_layer.empty()) {
    layer.swap(next_layer);
    next_layer.clear();
    for (const int cell : layer) spread(cell);
  }
}

bool CoverGrid::in_main_component(double x, double z) const {
  if (comp_main.empty()) return true;
  return comp_main[static_cast<std::size_t>(path_index(path_cell(x, z)))] != 0;
}

template <typename Accept>
std::optional<GridCell> CoverGrid::search_rings(GridCell centre, int max_rings, bool nearest,
                                                Accept&& accept) const {
  max_rings = std::min(max_rings, GPN);
  for (int r = 1; r <= max_rings; ++r) {
    std::optional<GridCell> best;
    int best_distance = 0;
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        const GridCell cell{centre.i + dx, centre.j + dz};
        if (cell.i < 0 || cell.j < 0 || cell.i >= GPN || cell.j >= GPN || !accept(cell)) continue;
        if (!nearest) return cell;
        const int distance = dx * dx + dz * dz;
        if (!best || distance < best_distance) {
          best = cell;
          best_distance = distance;
        }
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

GroundPoint CoverGrid::snap_reachable(double x, double z, int max_rings) const {
  if (comp_main.empty()) return {x, z};
  const GridCell cell = path_cell(x, z);
  if (comp_main[static_cast<std::size_t>(path_index(cell))] != 0) return {x, z};
  const auto found = search_rings(cell, max_rings, true, [&](GridCell c) {
    return comp_main[static_cast<std::size_t>(path_index(c))] != 0;
  });
  return found ? path_centre(*found) : GroundPoint{x, z};
}

GroundPoint CoverGrid::snap_to_main(double x, double z) const {
  if (main_root.empty()) return {x, z};
  const GridCell cell = path_cell(x, z);
  const auto k = static_cast<std::size_t>(path_index(cell));
  if (_pcell_free(cell) && comp_main[k] != 0) return {x, z};
  const int root = main_root[k];
  if (root < 0) return {x, z};
  return path_centre(path_cell_at(root));
}

GroundPoint CoverGrid::nearest_free_point(double x, double z, int max_rings) const {
  if (path_blocked.empty()) return {x, z};
  const GridCell cell = path_cell(x, z);
  if (_pcell_free(cell)) return path_centre(cell);
  const auto found = search_rings(cell, max_rings, true, [&](GridCell c) { return _pcell_free(c); });
  return found ? path_centre(*found) : GroundPoint{x, z};
}

GridCell CoverGrid::_nearest_free(GridCell cell) const {
  cell.i = std::clamp(cell.i, 0, GPN - 1);
  cell.j = std::clamp(cell.j, 0, GPN - 1);
  if (_pcell_free(cell)) return cell;
  return search_rings(cell, kNearestFreeRings, false, [&](GridCell c) { return _pcell_free(c); }).value_or(cell);
}

std::vector<GroundPoint> CoverGrid::find_path(double x1, double z1, double x2, double z2) {
  std::vector<GroundPoint> result;
  if (path_blocked.empty() || !std::isfinite(x1) || !std::isfinite(z1) || !std::isfinite(x2) ||
      !std::isfinite(z2)) {
    return result;
  }
  if (astar.side() != GPN) _build_astar();

  const GridCell start_cell = path_cell(x1, z1);
  const GridCell goal_cell = path_cell(x2, z2);
  GridCell start = _nearest_free(start_cell);
  GridCell goal = _nearest_free(goal_cell);
  bool goal_free = _pcell_free(goal_cell);
  bool start_snapped = false;

  if (!comp_label.empty()) {
    const auto label = [&](GridCell c) { return comp_label[static_cast<std::size_t>(path_index(c))]; };
    if (label(start) != label(goal)) {
      const int start_root = main_root[static_cast<std::size_t>(path_index(start_cell))];
      const int goal_root = main_root[static_cast<std::size_t>(path_index(goal_cell))];
      if (start_root < 0 || goal_root < 0) return result;
      if (comp_main[static_cast<std::size_t>(path_index(start))] == 0) {
        start = path_cell_at(start_root);
        start_snapped = true;
      }
      if (comp_main[static_cast<std::size_t>(path_index(goal))] == 0) {
        goal = path_cell_at(goal_root);
        goal_free = false;
      }
      if (label(start) != label(goal)) return result;
    }
  }

  if (start == goal) {
    // Without a free cell within reach there is nowhere to go.
    if (!_pcell_free(goal)) return result;
    result.push_back(goal_free ? GroundPoint{x2, z2} : path_centre(goal));
    return result;
  }

  const std::vector<GridCell>& cells_on_path = astar.find(start, goal);
  if (cells_on_path.empty()) return result;

  // Candidates: the start, the corners of the cell path, then the exact goal.
  candidates_.clear();
  const GroundPoint start_centre = path_centre(start);
  const bool exact_start =
      !start_snapped && _pcell_free(start_cell) && segment_clear(x1, z1, start_centre.x, start_centre.z);
  candidates_.push_back(exact_start ? GroundPoint{x1, z1} : start_centre);
  const auto add_candidate = [&](GroundPoint p) {
    if (!near(p, candidates_.back(), kCandidateSpacing)) candidates_.push_back(p);
  };
  // A cell is a corner where the direction of the path changes.
  const auto direction = [&](std::size_t k) {
    return GridCell{sign(cells_on_path[k + 1].i - cells_on_path[k].i),
                    sign(cells_on_path[k + 1].j - cells_on_path[k].j)};
  };
  const std::size_t last = cells_on_path.size() - 1;
  add_candidate(path_centre(cells_on_path[0]));
  GridCell heading = direction(0);
  for (std::size_t k = 1; k < last; ++k) {
    const GridCell next_heading = direction(k);
    if (next_heading == heading) continue;
    heading = next_heading;
    add_candidate(path_centre(cells_on_path[k]));
  }
  add_candidate(path_centre(cells_on_path[last]));
  if (goal_free) add_candidate({x2, z2});

  // Smoothing: from each taken candidate, the farthest of the next few reached by a clear segment.
  std::size_t current = 0;
  const std::size_t final_candidate = candidates_.size() - 1;
  while (current < final_candidate) {
    std::size_t taken = current + 1;
    for (std::size_t ahead = std::min(current + kSmoothingLookahead, final_candidate); ahead > current; --ahead) {
      const GroundPoint from = candidates_[current];
      const GroundPoint to = candidates_[ahead];
      if (segment_clear(from.x, from.z, to.x, to.z)) {
        taken = ahead;
        break;
      }
    }
    result.push_back(candidates_[taken]);
    current = taken;
  }
  return result;
}

}  // namespace quarn
