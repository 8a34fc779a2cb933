#pragma once

#include <cstdint>
#include <vector>

namespace quarn {

struct GridCell {
  int i = 0;
  int j = 0;
  bool operator==(const GridCell&) const = default;
};

// Shortest paths over a square grid of solid and open cells: eight neighbours, a diagonal step only
// when neither cell beside it is solid, steps costing 1 and sqrt(2). The search is A* with jump-point
// pruning; its buffers are sized once for the grid and reused by every query.
class PathGrid {
 public:
  // A grid of side × side cells, every one solid.
  void setup(int side);
  int side() const { return side_; }

  // Cells outside the grid are ignored by set_solid and count as solid.
  void set_solid(int i, int j, bool solid);
  bool is_solid(int i, int j) const;

  // The cells of a shortest path from start to goal, both included; consecutive cells lie on one
  // straight or diagonal line. Empty when either end is solid or no path exists. The result stays valid
  // until the next query.
  const std::vector<GridCell>& find(GridCell start, GridCell goal);
  // The same answer by plain A* over every neighbour, without pruning: the reference for the jump search.
  const std::vector<GridCell>& find_plain(GridCell start, GridCell goal);

  // Length in cells of a path as returned by the queries.
  static double path_length(const std::vector<GridCell>& path);

 private:
  struct OpenEntry {
    float f;
    float g;
    int node;
  };

  bool open_at(int node) const { return solid_[static_cast<std::size_t>(node)] == 0; }
  bool diagonal_open(int node, int dx, int dy) const;
  const std::vector<GridCell>& search(GridCell start, GridCell goal, bool jump);
  void begin_query();
  void relax(int node, int from, float g);
  int jump(int from, int dx, int dy) const;
  int jump_straight(int from, int dx, int dy) const;
  float heuristic(int node) const;
  void expand_jump(int node);
  void expand_plain(int node);
  void push_open(int node, float g);
  void collect_path(int goal_node);

  int side_ = 0;
  int stride_ = 0;  // side + 2: the grid is stored with a solid border so that no step needs a bounds test
  int goal_node_ = -1;
  int goal_x_ = 0;
  int goal_y_ = 0;
  std::vector<std::uint8_t> solid_;

  // Search state, indexed like solid_; a node belongs to the current query when its stamp says so.
  std::vector<float> g_;
  std::vector<int> parent_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t open_stamp_ = 0;  // closed nodes carry open_stamp_ + 1
  std::vector<OpenEntry> heap_;
  std::vector<GridCell> path_;
};

}  // namespace quarn
