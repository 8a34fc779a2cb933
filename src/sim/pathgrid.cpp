#include "sim/pathgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quarn {
namespace {

constexpr float kSqrt2 = 1.41421356f;

// Octile distance: the cost of the cheapest unobstructed path between two cells.
float octile(int dx, int dy) {
  dx = std::abs(dx);
  dy = std::abs(dy);
  const int diagonal = std::min(dx, dy);
  return static_cast<float>(std::max(dx, dy) - diagonal) + kSqrt2 * static_cast<float>(diagonal);
}

int sign(int v) { return (v > 0) - (v < 0); }

// Pops the lowest f first; on equal f the deeper node, which reaches the goal sooner.
struct OpenOrder {
  template <typename Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    return a.f > b.f || (a.f == b.f && a.g < b.g);
  }
};

constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

void PathGrid::setup(int side) {
  side_ = std::max(side, 0);
  stride_ = side_ + 2;
  const auto cells = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(stride_);
  solid_.assign(cells, 1);
  g_.clear();
  parent_.clear();
  stamp_.clear();
  open_stamp_ = 0;
}

void PathGrid::set_solid(int i, int j, bool solid) {
  if (i < 0 || j < 0 || i >= side_ || j >= side_) return;
  solid_[static_cast<std::size_t>((j + 1) * stride_ + i + 1)] = solid ? 1 : 0;
}

bool PathGrid::is_solid(int i, int j) const {
  if (i < 0 || j < 0 || i >= side_ || j >= side_) return true;
  return solid_[static_cast<std::size_t>((j + 1) * stride_ + i + 1)] != 0;
}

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

bool PathGrid::diagonal_open(int node, int dx, int dy) const {
  return open_at(node + dx) && open_at(node + dy * stride_);
}

float PathGrid::heuristic(int node) const {
  return octile(node % stride_ - goal_x_, node / stride_ - goal_y_);
}

void PathGrid::begin_query() {
  const auto cells = solid_.size();
  if (stamp_.size() != cells) {
    g_.assign(cells, 0.0f);
    parent_.assign(cells, -1);
    stamp_.assign(cells, 0);
    open_stamp_ = 0;
  }
  if (open_stamp_ >= std::numeric_limits<std::uint32_t>::max() - 3) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    open_stamp_ = 0;
  }
  open_stamp_ += 2;
  heap_.clear();
  path_.clear();
}

void PathGrid::push_open(int node, float g) {
  heap_.push_back({g + heuristic(node), g, node});
  std::push_heap(heap_.begin(), heap_.end(), OpenOrder{});
}

void PathGrid::relax(int node, int from, float g) {
  const auto k = static_cast<std::size_t>(node);
  if (stamp_[k] == open_stamp_ + 1) return;  // closed: a consistent heuristic never improves it
  if (stamp_[k] == open_stamp_ && g >= g_[k]) return;
  stamp_[k] = open_stamp_;
  g_[k] = g;
  parent_[k] = from;
  push_open(node, g);
}

const std::vector<GridCell>& PathGrid::search(GridCell start, GridCell goal, bool jump) {
  begin_query();
  if (is_solid(start.i, start.j) || is_solid(goal.i, goal.j)) return path_;
  const int start_node = (start.j + 1) * stride_ + start.i + 1;
  goal_node_ = (goal.j + 1) * stride_ + goal.i + 1;
  goal_x_ = goal.i + 1;
  goal_y_ = goal.j + 1;

  const auto s = static_cast<std::size_t>(start_node);
  stamp_[s] = open_stamp_;
  g_[s] = 0.0f;
  parent_[s] = -1;
  push_open(start_node, 0.0f);
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), OpenOrder{});
    const OpenEntry top = heap_.back();
    heap_.pop_back();
    const auto k = static_cast<std::size_t>(top.node);
    if (stamp_[k] != open_stamp_ || top.g > g_[k]) continue;  // stale entry
    stamp_[k] = open_stamp_ + 1;
    if (top.node == goal_node_) {
      collect_path(top.node);
      break;
    }
    if (jump) {
      expand_jump(top.node);
    } else {
      expand_plain(top.node);
    }
  }
  return path_;
}

void PathGrid::expand_plain(int node) {
  const float g = g_[static_cast<std::size_t>(node)];
  for (const auto& d : kDirections) {
    const int next = node + d[0] + d[1] * stride_;
    if (!open_at(next)) continue;
    const bool diagonal = d[0] != 0 && d[1] != 0;
    if (diagonal && !diagonal_open(node, d[0], d[1])) continue;
    relax(next, node, g + (diagonal ? kSqrt2 : 1.0f));
  }
}

void PathGrid::expand_jump(int node) {
  const auto k = static_cast<std::size_t>(node);
  const float g = g_[k];
  const int parent = parent_[k];
  const int x = node % stride_;
  const int y = node / stride_;

  int directions[8][2];
  int count = 0;
  const auto add = [&](int dx, int dy) {
    directions[count][0] = dx;
    directions[count][1] = dy;
    ++count;
  };
  if (parent < 0) {
    for (const auto& d : kDirections) add(d[0], d[1]);
  } else {
    const int dx = sign(x - parent % stride_);
    const int dy = sign(y - parent / stride_);
    add(dx, dy);
    if (dx != 0 && dy != 0) {
      add(dx, 0);
      add(0, dy);
    } else {
      // A side cell is forced when the cell beside the one we came from is solid: only this node leads
      // there at the lowest cost, straight or on to the diagonal beyond it.
      const int step = dx + dy * stride_;
      const int perp = dx != 0 ? stride_ : 1;
      for (const int s : {1, -1}) {
        if (open_at(node + s * perp) && !open_at(node - step + s * perp)) {
          const int side_x = dx != 0 ? 0 : s;
          const int side_y = dx != 0 ? s : 0;
          add(side_x, side_y);
          add(dx + side_x, dy + side_y);
        }
      }
    }
  }
  for (int n = 0; n < count; ++n) {
    const int next = jump(node, directions[n][0], directions[n][1]);
    if (next >= 0) relax(next, node, g + octile(next % stride_ - x, next / stride_ - y));
  }
}

int PathGrid::jump_straight(int from, int dx, int dy) const {
  const int step = dx + dy * stride_;
  const int perp = dx != 0 ? stride_ : 1;
  int node = from;
  for (;;) {
    node += step;
    if (!open_at(node)) return -1;
    if (node == goal_node_) return node;
    if ((open_at(node + perp) && !open_at(node - step + perp)) ||
        (open_at(node - perp) && !open_at(node - step - perp))) {
      return node;
    }
  }
}

int PathGrid::jump(int from, int dx, int dy) const {
  if (dx == 0 || dy == 0) return jump_straight(from, dx, dy);
  int node = from;
  for (;;) {
    if (!diagonal_open(node, dx, dy)) return -1;
    node += dx + dy * stride_;
    if (!open_at(node)) return -1;
    if (node == goal_node_) return node;
    if (jump_straight(node, dx, 0) >= 0 || jump_straight(node, 0, dy) >= 0) return node;
  }
}

void PathGrid::collect_path(int goal_node) {
  for (int node = goal_node; node >= 0; node = parent_[static_cast<std::size_t>(node)]) {
    path_.push_back({node % stride_ - 1, node / stride_ - 1});
  }
  std::reverse(path_.begin(), path_.end());
}

}  // namespace quarn
