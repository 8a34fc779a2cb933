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
// pruning; straight jumps test 64 cells at a time on bit copies of the grid. Its buffers grow to the
// largest search seen and are reused by every later query.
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
  // Open cells as bits, one line of the grid after another, with 64 solid bits before each line.
  struct BitLines {
    int words_per_line = 0;
    std::vector<std::uint64_t> words;
    void setup(int lines, int length);
    void set(int line, int pos, bool open);
    // Bit b is position pos + b of the line.
    std::uint64_t window(int line, int pos) const;
  };

  // Path costs in fixed point: a straight step is 2^20, a diagonal one sqrt(2) × 2^20 rounded. Equal
  // paths then cost exactly the same, so ties among them are broken by depth rather than by rounding.
  using Cost = std::int64_t;

  // Search state of one node, valid for the query whose stamp it carries.
  struct NodeState {
    int node = -1;
    std::uint32_t stamp = 0;  // query_stamp_ while open, query_stamp_ + 1 once closed
    Cost g = 0;
    int parent = -1;
  };

  struct OpenEntry {
    Cost f;
    Cost g;
    int node;
  };

  bool open_at(int x, int y) const { return solid_[static_cast<std::size_t>(y * stride_ + x)] == 0; }
  const std::vector<GridCell>& search(GridCell start, GridCell goal, bool jump);
  void begin_query();
  NodeState& state_of(int node);
  void grow_states();
  void relax(int node, int from, Cost g);
  int jump(int x, int y, int dx, int dy) const;
  int jump_straight(int x, int y, int dx, int dy) const;
  static int scan_up(const BitLines& lines, int line, int from, int goal_pos);
  static int scan_down(const BitLines& lines, int line, int from, int goal_pos);
  void expand_jump(int node, const NodeState& state);
  void expand_plain(int node, Cost g);
  void push_open(int node, Cost g);
  void collect_path(int goal_node);

  int side_ = 0;
  int stride_ = 0;  // side + 2: the grid is stored with a solid border so that no step needs a bounds test
  int goal_node_ = -1;
  int goal_x_ = 0;
  int goal_y_ = 0;
  std::vector<std::uint8_t> solid_;
  BitLines rows_;     // line y, position x
  BitLines columns_;  // line x, position y

  std::vector<NodeState> states_;  // open-addressing table keyed by node, a power of two in size
  std::size_t state_count_ = 0;
  std::uint32_t query_stamp_ = 0;
  std::vector<OpenEntry> heap_;
  std::vector<GridCell> path_;
};

}  // namespace quarn
