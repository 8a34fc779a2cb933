#pragma once

#include <cstdint>
#include <span>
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
//
// Optional landmarks sharpen the jump search's estimate of the remaining cost: with the distance d_L of
// every cell from a landmark cell L, |d_L(goal) - d_L(cell)| is a lower bound that sees around rivers
// and long walls, where the straight-line estimate lets the search flood whole districts.
class PathGrid {
 public:
  // Path costs in fixed point: a straight step is 2^20, a diagonal one sqrt(2) × 2^20 rounded. Equal
  // paths then cost exactly the same, so ties among them are broken by depth rather than by rounding.
  static constexpr std::int64_t kStraight = std::int64_t{1} << 20;
  static constexpr std::int64_t kDiagonal = 1482910;

  // A grid of side × side cells, every one solid.
  void setup(int side);
  int side() const { return side_; }

  // Cells outside the grid are ignored by set_solid and count as solid. Changing a cell drops the
  // landmarks, which no longer fit the grid.
  void set_solid(int i, int j, bool solid);
  bool is_solid(int i, int j) const;

  // The cells of a shortest path from start to goal, both included; consecutive cells lie on one
  // straight or diagonal line. Empty when either end is solid or no path exists. The result stays valid
  // until the next query.
  const std::vector<GridCell>& find(GridCell start, GridCell goal);
  // The same answer by plain A* over every neighbour, without pruning: the reference for the jump search.
  const std::vector<GridCell>& find_plain(GridCell start, GridCell goal);

  // `count` landmarks for one region: region_of_cell holds one label per cell (index j × side + i), and
  // the landmarks spread far apart over the cells labelled `region`: the first the one farthest in a
  // straight line from the region's first cell, each later one the cell farthest by path from the
  // earlier ones. They guide searches within the cells they reach.
  void build_landmarks(std::span<const std::int32_t> region_of_cell, std::int32_t region, int count);
  int landmark_count() const { return landmarks_per_node_; }
  // Bytes held by the grid, its landmarks and the search buffers.
  std::size_t memory_bytes() const;

  // Length in cells of a path as returned by the queries.
  static double path_length(const std::vector<GridCell>& path);

 private:
  // Open cells as bits, one line of the grid after another, with 64 solid bits before each line.
  struct BitLines {
    int words_per_line = 0;
    std::vector<std::uint64_t> words;
    void setup(int lines, int length);
    void set(int line, int pos, bool open);
    bool test(int line, int pos) const {
      const int bit = pos + 64;
      return (words[static_cast<std::size_t>(line * words_per_line + (bit >> 6))] >> (bit & 63)) & 1;
    }
    // Bit b is position pos + b of the line.
    std::uint64_t window(int line, int pos) const;
  };

  using Cost = std::int64_t;
  // Octile distance: the cost of the cheapest unobstructed path between two cells.
  static Cost octile(int dx, int dy) {
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    const int diagonal = dx < dy ? dx : dy;
    return (dx + dy - 2 * diagonal) * kStraight + diagonal * kDiagonal;
  }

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

  // Landmark distances are kept in steps of an eighth of a cell, rounded down; kFar marks a cell that
  // its landmark does not reach (or reaches beyond the range of the type).
  using LandmarkDistance = std::uint16_t;
  static constexpr LandmarkDistance kFar = 0xFFFF;

  bool open_at(int x, int y) const { return rows_.test(y, x); }
  const std::vector<GridCell>& search(GridCell start, GridCell goal, bool jump);
  Cost estimate(int node) const;
  Cost landmark_bound(int node) const;
  std::vector<std::uint8_t> allowed_moves() const;
  void distances_from(int source, const std::vector<std::uint8_t>& moves, std::vector<std::uint32_t>& distance) const;
  void begin_query();
  std::size_t home_slot(int node) const;
  void prefetch_state(int node) const;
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
  bool use_landmarks_ = false;
  BitLines rows_;     // line y, position x
  BitLines columns_;  // line x, position y

  std::vector<NodeState> states_;  // open-addressing table keyed by node, a power of two in size
  std::size_t state_count_ = 0;
  std::uint32_t query_stamp_ = 0;
  std::vector<OpenEntry> heap_;
  std::vector<GridCell> path_;

  int landmarks_per_node_ = 0;
  std::vector<LandmarkDistance> landmarks_;  // landmarks_per_node_ values per node of the bordered grid
  std::vector<LandmarkDistance> goal_landmarks_;
};

}  // namespace quarn
