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

  // Regions. Under the corner rule a diagonal step joins only cells that its two side cells join as
  // well, so the regions are those of the four straight neighbours: runs of free cells along each row,
  // joined with the runs of the row before that share a column. Labels go to the regions in the order
  // of their first cell, as a flood from each unlabelled cell in index order would give them.
  struct Run {
    int row, first, last;  // cells first..last of the row
    int parent;
  };
  std::vector<Run> runs;
  const auto root_of = [&](int r) {
    while (runs[static_cast<std::size_t>(r)].parent != r) {
      auto& parent = runs[static_cast<std::size_t>(r)].parent;
      parent = runs[static_cast<std::size_t>(parent)].parent;
      r = parent;
    }
    return r;
  };
  std::size_t previous_row = 0;  // first run of the row before
  for (int j = 0; j < side; ++j) {
    const std::size_t row_start = runs.size();
    const std::uint8_t* row = &path_blocked[static_cast<std::size_t>(j) * static_cast<std::size_t>(side)];
    for (int i = 0; i < side;) {
      if (row[i] != 0) {
        ++i;
        continue;
      }
      const int first = i;
      while (i < side && row[i] == 0) ++i;
      const auto id = static_cast<int>(runs.size());
      runs.push_back({j, first, i - 1, id});
    }
    // Joins with the overlapping runs above, both lists in column order.
    std::size_t above = previous_row;
    for (std::size_t r = row_start; r < runs.size(); ++r) {
      while (above < row_start && runs[above].last < runs[r].first) ++above;
      for (std::size_t k = above; k < row_start && runs[k].first <= runs[r].last; ++k) {
        const int a = root_of(static_cast<int>(k));
        const int b = root_of(static_cast<int>(r));
        if (a != b) runs[static_cast<std::size_t>(std::max(a, b))].parent = std::min(a, b);
      }
    }
    previous_row = row_start;
  }
  // Each region takes the next label at the first of its runs in index order.
  std::vector<std::int32_t> run_label(runs.size(), -1);
  std::vector<std::size_t> region_size;
  std::size_t main_size = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const auto root = static_cast<std::size_t>(root_of(static_cast<int>(r)));
    if (run_label[root] < 0) {
      run_label[root] = static_cast<std::int32_t>(region_size.size());
      region_size.push_back(0);
    }
    const std::int32_t label = run_label[root];
    region_size[static_cast<std::size_t>(label)] += static_cast<std::size_t>(runs[r].last - runs[r].first + 1);
    const auto row_cells = comp_label.begin() + static_cast<std::ptrdiff_t>(runs[r].row) * side;
    std::fill(row_cells + runs[r].first, row_cells + runs[r].last + 1, label);
  }
  for (std::size_t label = 0; label < region_size.size(); ++label) {
    if (region_size[label] > main_size) {
      main_size = region_size[label];
      main_id = static_cast<int>(label);
    }
  }
  astar.build_landmarks(comp_label, main_id, path_landmarks);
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
