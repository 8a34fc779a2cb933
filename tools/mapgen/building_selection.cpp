/*
 * Chooses which offered buildings to keep within a budget of building count and estimated grid
 * bytes. Tall buildings and those near the battle are kept outright; the rest are grouped by
 * street block and merged into rectangles. The farthest groups are then dropped until the total
 * fits, and the nearest are turned back into single buildings while there is room. The margin has
 * to be settled first, because it decides which buildings reach the grouping at all.
 */
#include "building_selection.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "sim/cover.h"
#include "sim/footprint.h"

namespace quarn {

namespace {

constexpr double MARGIN_STEP = 250.0;
constexpr double MUST_KEEP_SHARE = 0.9;  // of the budget, at most, for the battle's margin and the tall
// The grid's bytes per building: its record and its entry in the sight-cell lists, one index per sight
// cell, one hash entry per hash cell (with the hash's own overhead spread over them).
constexpr double ITEM_BYTES = sizeof(std::optional<CoverBuilding>) + sizeof(std::uint32_t);
constexpr double SIGHT_CELL_BYTES = sizeof(int);
constexpr double HASH_ENTRY_BYTES = 12.0;
constexpr double MIN_MERGED_FILL = 0.4;
// Read from a grid with the city settings applied, so the estimate follows those settings instead
// of repeating a number.
const double CITY_SIGHT_CELL = [] {
  CoverGrid grid;
  grid.use_city_settings();
  return grid.GC;
}();
constexpr double MAX_CUT_SHARE = 0.1;  // of a merged rectangle that may lie on roads or water
constexpr double CUT_SAMPLE = 8.0;     // m between the points that test a rectangle against the cuts
constexpr int MAX_SPLITS = 3;

// The final 1 marks a building that stands for itself; pick() tells real merges apart by a higher
// value.
PickedBuilding as_picked(const OfferedBuilding& b) { return {b.x, b.z, b.w, b.d, b.rot, b.h, 1}; }

// A street block's others, to be kept one by one or merged.
struct BlockGroup {
  // These point into the offered list, which must stay in place while the groups are in use.
  std::vector<const OfferedBuilding*> members;
  // May stand for fewer buildings than `members`, or be empty, because merge() gives up on parts
  // that fit no rectangle.
  std::vector<PickedBuilding> merged;
  double distance = 0;
  double one_by_one_bytes = 0;
  double merged_bytes = 0;
};

}  // namespace

// An estimate: sight cells are taken as a plain area ratio without rounding, while hash cells are
// counted whole over the box that encloses the turned footprint.
double BuildingSelection::grid_bytes(const PickedBuilding& b) {
  const double sight_cells = (b.w + 2 * CoverGrid::SIGHT_MARGIN) * (b.d + 2 * CoverGrid::SIGHT_MARGIN) /
                             (CITY_SIGHT_CELL * CITY_SIGHT_CELL);
  const FootprintFrame f = FootprintFrame::of(b.x, b.z, b.rot);
  const double ex = f.extent_x(b.w / 2 + CoverGrid::BLD_MARGIN, b.d / 2 + CoverGrid::BLD_MARGIN);
  const double ez = f.extent_z(b.w / 2 + CoverGrid::BLD_MARGIN, b.d / 2 + CoverGrid::BLD_MARGIN);
  // Counts the cells touched, both ends included. With a cell of 10, the range -3 to 12 covers
  // cells -1, 0 and 1, so 3.
  auto span = [](double from, double to) {
    return std::floor(to / CoverGrid::CELL) - std::floor(from / CoverGrid::CELL) + 1;
  };
  const double hash_cells = span(b.x - ex, b.x + ex) * span(b.z - ez, b.z + ez);
  return ITEM_BYTES + SIGHT_CELL_BYTES * sight_cells + HASH_ENTRY_BYTES * hash_cells;
}

bool BuildingSelection::clear_of_cuts(const PickedBuilding& rect) const {
  const FootprintFrame frame = FootprintFrame::of(rect.x, rect.z, rect.rot);
  int samples = 0, cut = 0;
  // Samples start half a step inside the edge: a width of 20 is tested at -6 and 2. A side of 4 m
  // or less gets no sample, and such a rectangle passes.
  for (double a = -rect.w / 2 + CUT_SAMPLE / 2; a < rect.w / 2; a += CUT_SAMPLE) {
    for (double b = -rect.d / 2 + CUT_SAMPLE / 2; b < rect.d / 2; b += CUT_SAMPLE) {
      const GroundPoint p = frame.to_world(a, b);
      ++samples;
      cut += blocks_.cut_at(p.x, p.z) ? 1 : 0;
    }
  }
  return samples == 0 || cut <= MAX_CUT_SHARE * samples;
}

// Tries one rectangle for the whole group and, if that is too empty or too much on cuts, halves
// the group and tries each half. The group is taken by value because it gets sorted here.
void BuildingSelection::merge(std::vector<const OfferedBuilding*> group, int depth,
                              std::vector<PickedBuilding>& out) const {
  if (group.empty()) return;
  if (group.size() == 1) {
    out.push_back(as_picked(*group.front()));
    return;
  }
  // The rectangle's heading: the area-weighted mean of the members' headings, a rectangle's heading
  // counting modulo a quarter turn.
  double sx = 0, sz = 0, area = 0, volume = 0;
  for (const OfferedBuilding* b : group) {
    // Multiplying by four makes headings a quarter turn apart coincide: 0 and 90 degrees average
    // to 0, where a plain mean would give 45. Dividing by four afterwards yields a heading within
    // 45 degrees of zero.
    sx += b->area * std::cos(4 * b->rot);
    sz += b->area * std::sin(4 * b->rot);
    area += b->area;
    volume += b->area * b->h;
  }
  const double rot = std::atan2(sz, sx) / 4;
  const FootprintFrame axes = FootprintFrame::of(0, 0, rot);
  double u0 = 1e18, u1 = -1e18, v0 = 1e18, v1 = -1e18;
  for (const OfferedBuilding* b : group) {
    const FootprintFrame f = FootprintFrame::of(b->x, b->z, b->rot);
    for (const auto& [cu, cv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      const GroundPoint corner = f.to_world(cu * b->w / 2, cv * b->d / 2);
      const GroundPoint local = axes.to_local(corner.x, corner.z);
      u0 = std::min(u0, local.x);
      u1 = std::max(u1, local.x);
      v0 = std::min(v0, local.z);
      v1 = std::max(v1, local.z);
    }
  }
  const GroundPoint centre = axes.to_world((u0 + u1) / 2, (v0 + v1) / 2);
  // The height is weighted by footprint: 100 m2 at 10 m and 300 m2 at 30 m give 10000 / 400 = 25
  // m.
  PickedBuilding rect{centre.x, centre.z, u1 - u0, v1 - v0, rot, volume / area, static_cast<int>(group.size())};
  // A 50 by 50 m rectangle needs at least 1000 m2 of member footprints to pass the fill test.
  if (area >= MIN_MERGED_FILL * rect.w * rect.d && clear_of_cuts(rect)) {
    out.push_back(rect);
    return;
  }
  // At the last depth a rejected group adds nothing to `out`; pick() finds the loss by comparing
  // counts.
  if (depth >= MAX_SPLITS) return;
  // Halve the group across the rectangle's longer side, at the median member.
  const bool along_u = rect.w >= rect.d;
  auto key = [&](const OfferedBuilding* b) {
    const GroundPoint local = axes.to_local(b->x, b->z);
    return along_u ? local.x : local.z;
  };
  std::sort(group.begin(), group.end(), [&](const OfferedBuilding* a, const OfferedBuilding* b) {
    return key(a) < key(b);
  });
  // A group here has at least two members, so neither half is empty; five split into two and
  // three.
  const auto half = group.begin() + static_cast<std::ptrdiff_t>(group.size() / 2);
  merge({group.begin(), half}, depth + 1, out);
  merge({half, group.end()}, depth + 1, out);
}

// Finds how far from the battle everything can be kept, up to margin_. `bytes_of` must run
// parallel to `offered`.
double BuildingSelection::kept_margin(const std::vector<OfferedBuilding>& offered,
                                      const std::vector<double>& bytes_of) const {
  std::vector<std::size_t> by_distance(offered.size());
  for (std::size_t k = 0; k < offered.size(); ++k) by_distance[k] = k;
  std::stable_sort(by_distance.begin(), by_distance.end(), [&](std::size_t a, std::size_t b) {
    return offered[a].battle_distance < offered[b].battle_distance;
  });
  // What the tall ones take wherever they stand, then the rest nearest first.
  double bytes = 0;
  std::size_t count = 0;
  for (const std::size_t k : by_distance) {
    // Tall buildings are charged first because pick() keeps them at any distance; the second loop
    // passes over them so they are not paid for twice.
    if (offered[k].h < tall_) continue;
    bytes += bytes_of[k];
    ++count;
  }
  double margin = 0;
  for (const std::size_t k : by_distance) {
    const OfferedBuilding* b = &offered[k];
    // Everything inside the full margin has fitted, so there is no need to shorten it.
    if (b->battle_distance > margin_) return margin_;
    if (b->h >= tall_) continue;
    bytes += bytes_of[k];
    ++count;
    if (bytes > MUST_KEEP_SHARE * budget_.grid_bytes || count > budget_.count) return margin;
    // Rounded down so the margin does not reach past the last building that fitted: with one at
    // 620 m the margin becomes 500, and that building goes to the grouping instead.
    margin = std::floor(b->battle_distance / MARGIN_STEP) * MARGIN_STEP;
  }
  return margin_;
}

std::vector<PickedBuilding> BuildingSelection::pick(const std::vector<OfferedBuilding>& offered) {
  counts_ = {};
  not_kept_.clear();
  std::vector<double> bytes_of;
  bytes_of.reserve(offered.size());
  for (const OfferedBuilding& b : offered) bytes_of.push_back(grid_bytes(as_picked(b)));
  const auto bytes_of_offered = [&](const OfferedBuilding* b) {
    // The index comes from the pointer's offset, so only pointers into `offered` may be passed.
    return bytes_of[static_cast<std::size_t>(b - offered.data())];
  };
  const double margin = kept_margin(offered, bytes_of);
  counts_.margin = margin;
  std::vector<PickedBuilding> kept;
  std::map<int, BlockGroup> blocks;
  std::vector<BlockGroup> loose;  // on a road cell: no block to merge with
  double bytes = 0;
  for (const OfferedBuilding& b : offered) {
    if (b.battle_distance <= margin || b.h >= tall_) {
      kept.push_back(as_picked(b));
      bytes += bytes_of_offered(&b);
      // A tall building inside the margin counts as battle, not as tall.
      ++(b.battle_distance <= margin ? counts_.battle : counts_.tall);
      continue;
    }
    const int block = blocks_.block_at(b.x, b.z);
    // A building without a block gets a group of its own, so it can be dropped or kept but not
    // merged.
    BlockGroup& group = block < 0 ? loose.emplace_back() : blocks[block];
    group.members.push_back(&b);
  }
  // Pointers are taken only once both containers are complete, since growing `loose` could move
  // its groups.
  std::vector<BlockGroup*> order;
  for (auto& [label, group] : blocks) order.push_back(&group);
  for (BlockGroup& group : loose) order.push_back(&group);
  std::size_t merged_count = 0;
  double merged_bytes = 0;
  for (BlockGroup* group : order) {
    group->distance = 1e18;
    for (const OfferedBuilding* b : group->members) {
      group->distance = std::min(group->distance, b->battle_distance);
      group->one_by_one_bytes += bytes_of_offered(b);
    }
    merge(group->members, 0, group->merged);
    for (const PickedBuilding& rect : group->merged) group->merged_bytes += grid_bytes(rect);
    merged_count += group->merged.size();
    merged_bytes += group->merged_bytes;
  }
  // Stable sorting keeps equally distant groups in block order, so equal input gives the same
  // choice.
  std::stable_sort(order.begin(), order.end(),
                   [](const BlockGroup* a, const BlockGroup* b) { return a->distance < b->distance; });

  // Merged blocks are left out from the farthest while even they exceed the budget.
  const auto over = [&] {
    // Only groups can be given up. If the outright kept buildings alone exceed the budget, the
    // loop ends with no group left.
    return kept.size() + merged_count > budget_.count || bytes + merged_bytes > budget_.grid_bytes;
  };
  std::size_t end = order.size();
  while (end > 0 && over()) {
    --end;
    merged_count -= order[end]->merged.size();
    merged_bytes -= order[end]->merged_bytes;
    counts_.left_out += order[end]->members.size();
    not_kept_.insert(not_kept_.end(), order[end]->members.begin(), order[end]->members.end());
  }
  // The nearest blocks keep their buildings one by one while the budget allows, the others stay merged.
  bytes += merged_bytes;
  std::size_t count = kept.size() + merged_count;
  bool one_by_one = true;
  for (std::size_t k = 0; k < end; ++k) {
    BlockGroup& group = *order[k];
    // The merged form is already in the totals, so just the difference is charged: 12 members
    // merged into 3 rectangles add 9.
    const std::size_t extra_count = group.members.size() - std::min(group.members.size(), group.merged.size());
    const double extra_bytes = group.one_by_one_bytes - group.merged_bytes;
    // Once one block does not fit, all farther ones stay merged too, even a small one that would
    // still fit.
    one_by_one = one_by_one && count + extra_count <= budget_.count && bytes + extra_bytes <= budget_.grid_bytes;
    if (one_by_one) {
      count += extra_count;
      bytes += extra_bytes;
      for (const OfferedBuilding* b : group.members) kept.push_back(as_picked(*b));
      counts_.beyond += group.members.size();
      continue;
    }
    not_kept_.insert(not_kept_.end(), group.members.begin(), group.members.end());
    int stood_for = 0;
    for (const PickedBuilding& rect : group.merged) {
      kept.push_back(rect);
      stood_for += rect.merged;
      if (rect.merged > 1) {
        counts_.merged_in += static_cast<std::size_t>(rect.merged);
        ++counts_.merged_out;
      } else {
        ++counts_.beyond;
      }
    }
    // Members that no rectangle stands for, because merge() gave up on their part, are counted as
    // left out.
    counts_.left_out += group.members.size() - static_cast<std::size_t>(stood_for);
  }
  counts_.grid_bytes = bytes;
  return kept;
}

}  // namespace quarn
