/*
 * Rasterises building footprints into a sight grid and a path grid, and files buildings and trees
 * in a coarse hash of cells for lookups around a point. build has to run first, and add_trees
 * after it, because build empties the tree list. Cover, search and collision queries go through
 * the hash, while the line checks sample the grids. Destroying a building reopens sight and
 * changes its cover; the path grid and the collisions stay as they were.
 */
#include "sim/cover.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn {
namespace {

constexpr double kMaxMapSize = 65536.0;
constexpr int kHashPad = 64;                // hash cells kept apart beyond each map edge
constexpr int kMaxSegmentSamples = 1 << 20;  // bounds the work of an absurdly long segment

// floor(v) as a cell index clamped into lo..hi; NaN gives lo.
int clamp_cell(double v, int lo, int hi) {
  // The bounds are checked while the value is still a double, since converting one that doesn't
  // fit in an int is undefined.
  const double c = std::floor(v);
  if (!(c >= lo)) return lo;
  if (c > hi) return hi;
  return static_cast<int>(c);
}

bool finite_all(std::span<const float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

// Registration and lookup both clamp here, so items and points far off the map meet in the same
// outermost cells.
int CoverGrid::hash_index(double v) const {
  return clamp_cell(v / CELL, -kHashPad, static_cast<int>(std::ceil(map_size / CELL)) + kHashPad);
}

void CoverGrid::register_item(int cx, int cz, CoverItem item) {
  // Folds both indices into one key: cell (3, -2) gives 299998. Keys stay distinct as long as the
  // cz values span fewer than 100000 cells.
  cells[static_cast<std::int64_t>(cx) * 100000 + cz].push_back(item);
}

// Visits the 3 x 3 hash cells around the point. A building is filed under several cells and may be
// visited more than once, so visitors have to tolerate repeats.
template <typename Visit>
void CoverGrid::visit_neighbourhood(double x, double z, Visit&& visit) const {
  const int cx = hash_index(x);
  const int cz = hash_index(z);
  for (int ox = -1; ox <= 1; ++ox) {
    for (int oz = -1; oz <= 1; ++oz) {
      const auto found = cells.find(static_cast<std::int64_t>(cx + ox) * 100000 + (cz + oz));
      if (found == cells.end()) continue;
      for (const CoverItem& item : found->second) visit(item);
    }
  }
}

// Counts how many footprints cover the cell, so that one collapse doesn't open a cell another
// building still blocks. The count stops at 255 instead of wrapping to 0.
void CoverGrid::block_sight(int cell) {
  const auto k = static_cast<std::size_t>(cell);
  blocked[k] = 1;
  if (blocked_ref[k] < std::numeric_limits<std::uint8_t>::max()) ++blocked_ref[k];
}

void CoverGrid::build(std::span<const float> builds, double size) {
  map_size = std::isfinite(size) && size > 0.0 ? std::min(size, kMaxMapSize) : 20000.0;
  // The extra cell gives a point exactly on the far map edge a cell of its own when the size is a
  // multiple of GC.
  GN = static_cast<int>(std::ceil(map_size / GC)) + 1;
  GPN = static_cast<int>(std::ceil(map_size / GP)) + 1;
  GX0 = 0.0;
  GZ0 = 0.0;
  const auto sight_cells = static_cast<std::size_t>(GN) * static_cast<std::size_t>(GN);
  blocked.assign(sight_cells, 0);
  blocked_ref.assign(sight_cells, 0);
  path_blocked.assign(static_cast<std::size_t>(GPN) * static_cast<std::size_t>(GPN), 0);
  building_count = static_cast<int>(builds.size() / 6);
  b_items.assign(static_cast<std::size_t>(building_count), std::nullopt);
  b_los_cells.clear();
  cells.clear();
  trees.clear();
  comp_label.clear();
  comp_main.clear();
  main_root.clear();
  main_id = -1;

  for (int bid = 0; bid < building_count; ++bid) {
    // Begun before the skip below, so that list numbers match building ids even where a building
    // is left out.
    b_los_cells.begin_list();
    const auto packed = builds.subspan(static_cast<std::size_t>(bid) * 6, 6);
    // A skipped building leaves its b_items entry empty and is never put in the hash, which is why
    // the visitors can dereference an entry without checking it.
    if (!finite_all(packed) || !(packed[5] > MIN_HEIGHT)) continue;
    CoverBuilding b;
    b.x = packed[0];
    b.z = packed[1];
    b.w = packed[2];
    b.d = packed[3];
    b.rot = packed[4];
    b.h = packed[5];
    b.cw = std::cos(b.rot);
    b.sw = std::sin(b.rot);
    b.bid = bid;
    const FootprintFrame frame = b.frame();
    b.ex = frame.extent_x(b.w / 2, b.d / 2);
    b.ez = frame.extent_z(b.w / 2, b.d / 2);

    // Sight cells whose centre lies in the footprint widened for sight.
    const double shw = b.w / 2 + SIGHT_MARGIN;
    const double shd = b.d / 2 + SIGHT_MARGIN;
    // The half-diagonal reaches every corner at any rotation, so the cell range is generous and
    // the test in the footprint's own frame decides.
    const double radius = std::hypot(shw, shd);
    const int si0 = clamp_cell((b.x - radius) / GC, 0, GN - 1);
    const int si1 = clamp_cell(std::ceil((b.x + radius) / GC), 0, GN - 1);
    const int sj0 = clamp_cell((b.z - radius) / GC, 0, GN - 1);
    const int sj1 = clamp_cell(std::ceil((b.z + radius) / GC), 0, GN - 1);
    for (int j = sj0; j <= sj1; ++j) {
      for (int i = si0; i <= si1; ++i) {
        const GroundPoint local = frame.to_local((i + 0.5) * GC, (j + 0.5) * GC);
        if (std::abs(local.x) > shw || std::abs(local.z) > shd) continue;
        const int cell = j * GN + i;
        block_sight(cell);
        b_los_cells.add(cell);
      }
    }

    // Path cells whose centre lies in the footprint widened by the path margin.
    const double phw = b.w / 2 + path_margin;
    const double phd = b.d / 2 + path_margin;
    const double pex = frame.extent_x(phw, phd);
    const double pez = frame.extent_z(phw, phd);
    const int pi0 = clamp_cell((b.x - pex) / GP, 0, GPN - 1);
    const int pi1 = clamp_cell((b.x + pex) / GP, 0, GPN - 1);
    const int pj0 = clamp_cell((b.z - pez) / GP, 0, GPN - 1);
    const int pj1 = clamp_cell((b.z + pez) / GP, 0, GPN - 1);
    for (int j = pj0; j <= pj1; ++j) {
      for (int i = pi0; i <= pi1; ++i) {
        const GroundPoint local = frame.to_local((i + 0.5) * GP, (j + 0.5) * GP);
        if (std::abs(local.x) > phw || std::abs(local.z) > phd) continue;
        path_blocked[static_cast<std::size_t>(j * GPN + i)] = 1;
      }
    }

    // Hash cells reached by the footprint widened for cover.
    const double hex = frame.extent_x(b.w / 2 + BLD_MARGIN, b.d / 2 + BLD_MARGIN);
    const double hez = frame.extent_z(b.w / 2 + BLD_MARGIN, b.d / 2 + BLD_MARGIN);
    const int hx0 = hash_index(b.x - hex);
    const int hx1 = hash_index(b.x + hex);
    const int hz0 = hash_index(b.z - hez);
    const int hz1 = hash_index(b.z + hez);
    for (int cx = hx0; cx <= hx1; ++cx) {
      for (int cz = hz0; cz <= hz1; ++cz) register_item(cx, cz, {false, bid});
    }
    b_items[static_cast<std::size_t>(bid)] = b;
  }
  _build_astar();
}

void CoverGrid::add_trees(std::span<const float> tree_data, int n) {
  for (int i = 0; i < n; ++i) {
    const auto offset = static_cast<std::size_t>(i) * 5;
    // Each record takes five floats, of which the first three are read. This stops at the end of
    // the data even if n promises more trees.
    if (offset + 3 > tree_data.size()) break;
    const auto packed = tree_data.subspan(offset, 3);
    if (!finite_all(packed)) continue;
    const double scale = packed[2];
    // The scale is floored at 0.6: a scale of 1 gives a radius of 6.5, and 0.3 gives 4.7.
    const CoverTree tree{packed[0], packed[1], 4.5 * std::max(0.6, scale) + 2.0};
    register_item(hash_index(tree.x), hash_index(tree.z), {true, static_cast<int>(trees.size())});
    trees.push_back(tree);
  }
}

// Covers don't add up; the lowest multiplier wins. A point under a tree (0.7) and inside an intact
// building's margin (0.45) gets 0.45.
CoverSample CoverGrid::at(double x, double z) const {
  CoverSample sample;
  const auto offer = [&](double mult, CoverKind kind) {
    if (mult < sample.mult) sample = {mult, kind};
  };
  visit_neighbourhood(x, z, [&](const CoverItem& item) {
    if (item.is_tree) {
      const CoverTree& tree = trees[static_cast<std::size_t>(item.index)];
      if (std::hypot(x - tree.x, z - tree.z) <= tree.r) offer(0.7, CoverKind::tree);
      return;
    }
    const CoverBuilding& b = *b_items[static_cast<std::size_t>(item.index)];
    if (!b.contains(x, z, BLD_MARGIN)) return;
    if (b.destroyed) {
      offer(0.62, CoverKind::rubble);
    } else if (b.damaged) {
      offer(0.52, CoverKind::damaged_building);
    } else {
      offer(0.45, CoverKind::building);
    }
  });
  return sample;
}

// Among the standing buildings that contain the point, picks the one with the nearest centre, or
// null if there is none. The pointer refers into b_items and must not be kept across a build. An
// extra larger than CELL can reach past the hash cells searched.
const CoverBuilding* CoverGrid::find(double x, double z, double extra) const {
  const CoverBuilding* best = nullptr;
  double best_distance = 0.0;
  visit_neighbourhood(x, z, [&](const CoverItem& item) {
    if (item.is_tree) return;
    const CoverBuilding& b = *b_items[static_cast<std::size_t>(item.index)];
    if (b.destroyed || !b.contains(x, z, BLD_MARGIN + extra)) return;
    const double distance = std::hypot(x - b.x, z - b.z);
    if (best == nullptr || distance < best_distance) {
      best = &b;
      best_distance = distance;
    }
  });
  return best;
}

GroundPoint CoverGrid::collide(double x, double z) const {
  GroundPoint p{x, z};
  // Each push works on the already moved p, but the set of buildings comes from the starting
  // point; resolve repeats the call to pick up new neighbours.
  visit_neighbourhood(x, z, [&](const CoverItem& item) {
    if (item.is_tree) return;
    const CoverBuilding& b = *b_items[static_cast<std::size_t>(item.index)];
    const double hw = b.w / 2 + collide_margin;
    const double hd = b.d / 2 + collide_margin;
    const FootprintFrame frame = b.frame();
    if (std::abs(p.x - b.x) > frame.extent_x(hw, hd) || std::abs(p.z - b.z) > frame.extent_z(hw, hd)) return;
    GroundPoint local = frame.to_local(p.x, p.z);
    // The test is strict, so a point on the widened edge counts as outside and a pushed point is
    // not pushed again.
    if (!(std::abs(local.x) < hw && std::abs(local.z) < hd)) return;
    // Out through the nearer pair of walls, onto the widened edge on the point's own side.
    if (hw - std::abs(local.x) < hd - std::abs(local.z)) {
      local.x = local.x >= 0.0 ? hw : -hw;
    } else {
      local.z = local.z >= 0.0 ? hd : -hd;
    }
    p = frame.to_world(local.x, local.z);
  });
  return p;
}

// Leaving one building can end inside the next, so the push is repeated until the point settles,
// four times at most.
GroundPoint CoverGrid::resolve(double x, double z) const {
  GroundPoint p{x, z};
  for (int pass = 0; pass < 4; ++pass) {
    const GroundPoint moved = collide(p.x, p.z);
    if (std::abs(moved.x - p.x) < 0.001 && std::abs(moved.z - p.z) < 0.001) return p;
    p = moved;
  }
  return p;
}

bool CoverGrid::segment_clear(double x1, double z1, double x2, double z2) const {
  if (path_blocked.empty()) return false;
  const double length = std::hypot(x2 - x1, z2 - z1);
  if (!std::isfinite(length)) return false;
  if (length < 0.001) return _pcell_free(path_cell(x1, z1));
  // Samples lie about a third of a cell apart, or 1 apart on a fine grid, and include both ends.
  // Points off the map are read as the nearest edge cell.
  const double step = std::max(1.0, 0.35 * GP);
  const int n = static_cast<int>(std::min(std::ceil(length / step), static_cast<double>(kMaxSegmentSamples)));
  for (int k = 0; k <= n; ++k) {
    const double t = static_cast<double>(k) / n;
    const GridCell cell = path_cell(x1 + (x2 - x1) * t, z1 + (z2 - z1) * t);
    if (path_blocked[static_cast<std::size_t>(path_index(cell))] != 0) return false;
  }
  return true;
}

bool CoverGrid::los_clear(double x1, double z1, double x2, double z2) const {
  const double length = std::hypot(x2 - x1, z2 - z1);
  if (!std::isfinite(length)) return false;
  const int steps = static_cast<int>(std::clamp(std::ceil(length / GC), 1.0, 400.0));
  const double grid_end = GN * GC;
  // Both end points are left out, so a viewer or target standing in a blocked cell doesn't block
  // its own view by that sample; a segment no longer than GC has no samples and is clear.
  for (int k = 1; k < steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    const double px = x1 + (x2 - x1) * t;
    const double pz = z1 + (z2 - z1) * t;
    // Samples off the grid count as open, unlike in segment_clear.
    if (!(px >= GX0 && px < grid_end && pz >= GZ0 && pz < grid_end)) continue;
    const int i = std::min(static_cast<int>(px / GC), GN - 1);
    const int j = std::min(static_cast<int>(pz / GC), GN - 1);
    if (blocked[static_cast<std::size_t>(j * GN + i)] != 0) return false;
  }
  return true;
}

void CoverGrid::mark_building_damaged(int bid) {
  if (bid < 0 || bid >= building_count) return;
  auto& item = b_items[static_cast<std::size_t>(bid)];
  if (item) item->damaged = true;
}

// Returns true only on the change to destroyed; a repeated call returns early, so the cell counts
// are not lowered twice.
bool CoverGrid::mark_building_destroyed(int bid) {
  if (bid < 0 || bid >= building_count) return false;
  auto& item = b_items[static_cast<std::size_t>(bid)];
  if (!item || item->destroyed) return false;
  item->destroyed = true;
  for (const int cell : b_los_cells[static_cast<std::size_t>(bid)]) {
    const auto k = static_cast<std::size_t>(cell);
    // A cell shared by two buildings goes from 2 to 1 and stays blocked until the second falls. A
    // count of 255 may stand for more, so it is never lowered.
    if (blocked_ref[k] > 0 && blocked_ref[k] < std::numeric_limits<std::uint8_t>::max()) --blocked_ref[k];
    if (blocked_ref[k] == 0) blocked[k] = 0;
  }
  return true;
}

// Rebuilds the sight grid from the stored cell lists without rasterising again. The path grid
// needs no reset because destruction never alters it.
void CoverGrid::reset_dynamic_state() {
  if (blocked.empty()) return;
  std::fill(blocked.begin(), blocked.end(), 0);
  std::fill(blocked_ref.begin(), blocked_ref.end(), std::uint8_t{0});
  for (auto& item : b_items) {
    if (!item) continue;
    item->destroyed = false;
    item->damaged = false;
    for (const int cell : b_los_cells[static_cast<std::size_t>(item->bid)]) block_sight(cell);
  }
}

GridCell CoverGrid::path_cell(double x, double z) const {
  return {clamp_cell(x / GP, 0, GPN - 1), clamp_cell(z / GP, 0, GPN - 1)};
}

GroundPoint CoverGrid::path_centre(GridCell cell) const { return {(cell.i + 0.5) * GP, (cell.j + 0.5) * GP}; }

// Indices outside the grid are not free, whereas path_cell clamps positions onto it.
bool CoverGrid::_pcell_free(int i, int j) const {
  if (i < 0 || j < 0 || i >= GPN || j >= GPN) return false;
  return path_blocked[static_cast<std::size_t>(j * GPN + i)] == 0;
}

}  // namespace quarn
