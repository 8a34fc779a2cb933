/*
 * Runs A* over a grid held twice as bits, by row and by column, so that straight scans in either
 * direction read whole words. A query clears the heap and path, then repeatedly pops the most
 * promising node, expands it by jumps or single steps, and relaxes what it reached until the goal
 * itself is popped. Inside, a node is y * stride_ + x with coordinates shifted by one for the
 * solid border; callers see unshifted cells. The node table, heap and path are members shared by
 * successive queries, so two queries on one grid must not overlap, and setup has to come first.
 */
#include "sim/pathgrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quarn {
namespace {

// Must be a power of two, since home_slot and the probing wrap with a mask; doubling in
// grow_states keeps it so.
constexpr std::size_t kInitialStates = std::size_t{1} << 14;

int sign(int v) { return (v > 0) - (v < 0); }

// Pops the lowest f first; on equal f the deeper node, which reaches the goal sooner.
struct OpenOrder {
  template <typename Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    // The standard heap functions keep the greatest element in front, so the comparison is
    // reversed: true means that a is popped after b.
    return a.f > b.f || (a.f == b.f && a.g < b.g);
  }
};

constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

void PathGrid::BitLines::setup(int lines, int length) {
  // Room for the 64 leading solid bits, the line, and at least one spare word, because window also
  // reads the word after its first. With length 102 the line ends at bit 165 in word 2, and 294 /
  // 64 gives 4 words.
  words_per_line = (length + 192) / 64;
  words.assign(static_cast<std::size_t>(lines) * static_cast<std::size_t>(words_per_line), 0);
}

void PathGrid::BitLines::set(int line, int pos, bool open) {
  const int bit = pos + 64;
  auto& word = words[static_cast<std::size_t>(line * words_per_line + (bit >> 6))];
  const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
  word = open ? (word | mask) : (word & ~mask);
}

std::uint64_t PathGrid::BitLines::window(int line, int pos) const {
  const int bit = pos + 64;
  const std::uint64_t* w = &words[static_cast<std::size_t>(line * words_per_line + (bit >> 6))];
  const int offset = bit & 63;
  // The case of offset 0 stands apart because shifting a 64-bit value by 64 is undefined. For pos
  // 10 the offset is 10: 54 bits come from the first word and the top 10 from the next.
  return offset == 0 ? w[0] : (w[0] >> offset) | (w[1] << (64 - offset));
}

void PathGrid::setup(int side) {
  side_ = std::max(side, 0);
  stride_ = side_ + 2;
  rows_.setup(stride_, stride_);
  columns_.setup(stride_, stride_);
  states_.clear();
  state_count_ = 0;
  query_stamp_ = 0;
  landmarks_per_node_ = 0;
  landmarks_.clear();
}

void PathGrid::set_solid(int i, int j, bool solid) {
  if (i < 0 || j < 0 || i >= side_ || j >= side_) return;
  const int x = i + 1;
  const int y = j + 1;
  // An unchanged cell returns here, which spares the landmarks from being dropped for nothing.
  if (open_at(x, y) == !solid) return;
  // Both copies have to change together: open_at reads only the rows, while vertical scans read
  // only the columns.
  rows_.set(y, x, !solid);
  columns_.set(x, y, !solid);
  landmarks_per_node_ = 0;
  landmarks_.clear();
}

bool PathGrid::is_solid(int i, int j) const {
  if (i < 0 || j < 0 || i >= side_ || j >= side_) return true;
  return !open_at(i + 1, j + 1);
}

std::size_t PathGrid::memory_bytes() const {
  const auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  return bytes(rows_.words) + bytes(columns_.words) + bytes(landmarks_) + bytes(goal_landmarks_) + bytes(states_) +
         bytes(heap_) + bytes(path_);
}

// Measures each hop by its span, since neighbours in a path may be many cells apart: (0,0) to
// (3,3) counts as three diagonals, about 4.24. Paths of fewer than two cells give 0.
double PathGrid::path_length(const std::vector<GridCell>& path) {
  double length = 0.0;
  for (std::size_t k = 1; k < path.size(); ++k) {
    const int dx = std::abs(path[k].i - path[k - 1].i);
    const int dy = std::abs(path[k].j - path[k - 1].j);
    const int diagonal = std::min(dx, dy);
    length += (std::max(dx, dy) - diagonal) + std::sqrt(2.0) * diagonal;
  }
  return length;
}

const std::vector<GridCell>& PathGrid::find(GridCell start, GridCell goal) { return search(start, goal, true); }

const std::vector<GridCell>& PathGrid::find_plain(GridCell start, GridCell goal) {
  return search(start, goal, false);
}

void PathGrid::begin_query() {
  if (states_.empty()) states_.resize(kInitialStates);
  // Wipes the table before the stamp could wrap, after which entries of old queries would pass for
  // current ones.
  if (query_stamp_ >= std::numeric_limits<std::uint32_t>::max() - 3) {
    std::fill(states_.begin(), states_.end(), NodeState{});
    query_stamp_ = 0;
  }
  // Each query owns two stamps, one for open and one for closed, and anything lower is a free
  // slot. The first query uses 2 and 3; moving on to 4 empties the table without touching it.
  query_stamp_ += 2;
  state_count_ = 0;
  heap_.clear();
  path_.clear();
}

std::size_t PathGrid::home_slot(int node) const {
  // The multiplier is odd, so modulo a power of two it only permutes: nodes whose numbers differ
  // by less than the table size get different home slots.
  return (static_cast<std::size_t>(static_cast<std::uint32_t>(node)) * 2654435761u) & (states_.size() - 1);
}

// The table is far larger than the caches, so each lookup would wait for memory: callers that know a
// node ahead of its lookup fetch its slot early.
void PathGrid::prefetch_state(int node) const { __builtin_prefetch(&states_[home_slot(node)]); }

// Finds the node's entry or claims a free slot for it, with a cost so high that the first relax
// wins. The reference lasts only until the next call, which may grow the table and move every
// entry.
PathGrid::NodeState& PathGrid::state_of(int node) {
  // At most half the slots are in use, so the probing below soon meets a free one and ends.
  if ((state_count_ + 1) * 2 > states_.size()) grow_states();
  const std::size_t mask = states_.size() - 1;
  std::size_t k = home_slot(node);
  for (;; k = (k + 1) & mask) {
    NodeState& s = states_[k];
    if (s.stamp < query_stamp_) {
      s = {node, query_stamp_, std::numeric_limits<Cost>::max(), -1};
      ++state_count_;
      return s;
    }
    if (s.node == node) return s;
  }
}

void PathGrid::grow_states() {
  std::vector<NodeState> old(states_.size() * 2);
  old.swap(states_);
  const std::size_t mask = states_.size() - 1;
  for (const NodeState& s : old) {
    // Only entries of the running query move over, so state_count_ stays right as it is.
    if (s.stamp < query_stamp_) continue;
    std::size_t k = home_slot(s.node);
    while (states_[k].stamp >= query_stamp_) k = (k + 1) & mask;
    states_[k] = s;
  }
}

PathGrid::Cost PathGrid::estimate(int node) const {
  const Cost straight_line = octile(node % stride_ - goal_x_, node / stride_ - goal_y_);
  // Both values are lower bounds on the remaining cost, so the larger is one too, and it prunes
  // more.
  return use_landmarks_ ? std::max(straight_line, landmark_bound(node)) : straight_line;
}

void PathGrid::push_open(int node, Cost g) {
  heap_.push_back({g + estimate(node), g, node});
  std::push_heap(heap_.begin(), heap_.end(), OpenOrder{});
}

// A closed node is opened again when a cheaper way to it turns up. The straight-line estimate is
// consistent and never lets that happen; the landmark bound, rounded to eighths of a cell, may.
void PathGrid::relax(int node, int from, Cost g) {
  NodeState& s = state_of(node);
  // An equal cost changes nothing: the first parent found stays, and the node is not queued again.
  if (g >= s.g) return;
  s.stamp = query_stamp_;
  s.g = g;
  s.parent = from;
  push_open(node, g);
}

const std::vector<GridCell>& PathGrid::search(GridCell start, GridCell goal, bool jump) {
  begin_query();
  // This also keeps cells outside the grid from becoming node numbers, as is_solid counts them as
  // solid.
  if (is_solid(start.i, start.j) || is_solid(goal.i, goal.j)) return path_;
  const int start_node = (start.j + 1) * stride_ + start.i + 1;
  goal_x_ = goal.i + 1;
  goal_y_ = goal.j + 1;
  goal_node_ = goal_y_ * stride_ + goal_x_;
  use_landmarks_ = jump && landmarks_per_node_ > 0;
  if (use_landmarks_) {
    const auto first = landmarks_.begin() + static_cast<std::ptrdiff_t>(goal_node_) * landmarks_per_node_;
    goal_landmarks_.assign(first, first + landmarks_per_node_);
  }

  // Parent -1 marks the start: expand_jump then tries all eight directions, and collect_path stops
  // there.
  relax(start_node, -1, 0);
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), OpenOrder{});
    const OpenEntry top = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) prefetch_state(heap_.front().node);
    NodeState& s = state_of(top.node);
    // Improved nodes leave their older heap entries behind. Such an entry shows up here with the
    // node already closed or with a cost above the recorded one.
    if (s.stamp != query_stamp_ || top.g > s.g) continue;  // stale entry
    s.stamp = query_stamp_ + 1;
    // Ending when the goal is popped, not when it is first reached, leaves time for a cheaper
    // route to replace the first.
    if (top.node == goal_node_) {
      collect_path(top.node);
      break;
    }
    // A copy, because relaxing the neighbours can grow the table and leave `s` dangling.
    const NodeState closed = s;
    if (jump) {
      expand_jump(top.node, closed);
    } else {
      expand_plain(top.node, closed.g);
    }
  }
  return path_;
}

void PathGrid::expand_plain(int node, Cost g) {
  const int x = node % stride_;
  const int y = node / stride_;
  for (const auto& d : kDirections) {
    if (!open_at(x + d[0], y + d[1])) continue;
    const bool diagonal = d[0] != 0 && d[1] != 0;
    // A diagonal step needs both cells beside it open; jump keeps the same rule, so the two
    // searches agree on which moves exist.
    if (diagonal && (!open_at(x + d[0], y) || !open_at(x, y + d[1]))) continue;
    relax(node + d[0] + d[1] * stride_, node, g + (diagonal ? kDiagonal : kStraight));
  }
}

void PathGrid::expand_jump(int node, const NodeState& state) {
  const int x = node % stride_;
  const int y = node / stride_;
  int directions[8][2];
  int count = 0;
  const auto add = [&](int dx, int dy) {
    directions[count][0] = dx;
    directions[count][1] = dy;
    ++count;
  };
  if (state.parent < 0) {
    for (const auto& d : kDirections) add(d[0], d[1]);
  } else {
    // The parent may be many cells back along the line, so only the sign of the difference gives
    // the direction.
    const int dx = sign(x - state.parent % stride_);
    const int dy = sign(y - state.parent / stride_);
    add(dx, dy);
    // After a diagonal step both cells beside it are known to be open, so the parent reaches the
    // remaining neighbours at least as cheaply without this node, and three directions are enough.
    if (dx != 0 && dy != 0) {
      add(dx, 0);
      add(0, dy);
    } else {
      // A side cell is forced when the cell beside the one we came from is solid: only this node leads
      // there at the lowest cost, straight or on to the diagonal beyond it.
      for (const int s : {1, -1}) {
        const int sx = dx != 0 ? 0 : s;
        const int sy = dx != 0 ? s : 0;
        if (open_at(x + sx, y + sy) && !open_at(x - dx + sx, y - dy + sy)) {
          add(sx, sy);
          add(dx + sx, dy + sy);
        }
      }
    }
  }
  // All jumps first, so that the lookups of their ends overlap with the scans.
  int ends[8];
  for (int n = 0; n < count; ++n) {
    ends[n] = jump(x, y, directions[n][0], directions[n][1]);
    if (ends[n] < 0) continue;
    prefetch_state(ends[n]);
    if (use_landmarks_) __builtin_prefetch(&landmarks_[static_cast<std::size_t>(ends[n] * landmarks_per_node_)]);
  }
  for (int n = 0; n < count; ++n) {
    const int next = ends[n];
    // A jump runs along one unobstructed line, so the octile distance is its exact cost.
    if (next >= 0) relax(next, node, state.g + octile(next % stride_ - x, next / stride_ - y));
  }
}

// Straight scans along one line: the first position after `from` that is solid (no jump point: -1), the
// goal, or has a forced side cell (an open cell on a neighbouring line whose predecessor there is solid).
int PathGrid::scan_up(const BitLines& lines, int line, int from, int goal_pos) {
  for (int p = from + 1;; p += 64) {
    const std::uint64_t open = lines.window(line, p);
    const std::uint64_t above = lines.window(line + 1, p);
    const std::uint64_t below = lines.window(line - 1, p);
    // Each neighbouring line is compared with itself one position back, which finds a solid cell
    // followed by an open one. From 10 the window starts at 11; a neighbour solid at 14 and open
    // at 15 sets bit 4, and the scan returns 15 unless something nearer stops it.
    std::uint64_t stop = ~open | (above & ~lines.window(line + 1, p - 1)) | (below & ~lines.window(line - 1, p - 1));
    if (goal_pos >= p && goal_pos < p + 64) stop |= std::uint64_t{1} << (goal_pos - p);
    if (stop == 0) continue;
    // The lowest set bit is the nearest stop, so a wall in front of the goal hides it. The solid
    // border makes sure that some stop is found.
    const int t = std::countr_zero(stop);
    return (open >> t) & 1 ? p + t : -1;
  }
}

int PathGrid::scan_down(const BitLines& lines, int line, int from, int goal_pos) {
  // Starting from 10, p is -54 and bit 63 is position 9. The 64 solid bits before the line keep
  // such windows inside its own words.
  for (int p = from - 64;; p -= 64) {  // positions p .. p + 63, nearest first from the top
    const std::uint64_t open = lines.window(line, p);
    const std::uint64_t above = lines.window(line + 1, p);
    const std::uint64_t below = lines.window(line - 1, p);
    std::uint64_t stop = ~open | (above & ~lines.window(line + 1, p + 1)) | (below & ~lines.window(line - 1, p + 1));
    // A goal_pos of -1 can fall in this window, but the solid position 0 lies nearer and ends the
    // scan first.
    if (goal_pos >= p && goal_pos < p + 64) stop |= std::uint64_t{1} << (goal_pos - p);
    if (stop == 0) continue;
    const int t = 63 - std::countl_zero(stop);
    return (open >> t) & 1 ? p + t : -1;
  }
}

int PathGrid::jump_straight(int x, int y, int dx, int dy) const {
  if (dy == 0) {
    // The goal counts only when it lies on the scanned line; otherwise -1 stands for no goal.
    const int goal_pos = goal_y_ == y ? goal_x_ : -1;
    const int end = dx > 0 ? scan_up(rows_, y, x, goal_pos) : scan_down(rows_, y, x, goal_pos);
    return end < 0 ? -1 : y * stride_ + end;
  }
  const int goal_pos = goal_x_ == x ? goal_y_ : -1;
  const int end = dy > 0 ? scan_up(columns_, x, y, goal_pos) : scan_down(columns_, x, y, goal_pos);
  return end < 0 ? -1 : end * stride_ + x;
}

int PathGrid::jump(int x, int y, int dx, int dy) const {
  if (dx == 0 || dy == 0) return jump_straight(x, y, dx, dy);
  for (;;) {
    if (!open_at(x + dx, y) || !open_at(x, y + dy)) return -1;
    x += dx;
    y += dy;
    if (!open_at(x, y)) return -1;
    const int node = y * stride_ + x;
    if (node == goal_node_) return node;
    // Stops where a straight scan from here would find something. The scans' ends are not kept:
    // expanding this node later repeats them.
    if (jump_straight(x, y, dx, 0) >= 0 || jump_straight(x, y, 0, dy) >= 0) return node;
  }
}

void PathGrid::collect_path(int goal_node) {
  for (int node = goal_node; node >= 0;) {
    // Subtracting one removes the border shift. After a jump search only the start, the turning or
    // stopping points and the goal are listed, not the cells between them.
    path_.push_back({node % stride_ - 1, node / stride_ - 1});
    node = state_of(node).parent;
  }
  std::reverse(path_.begin(), path_.end());
}

}  // namespace quarn
