#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "sim/cell_lists.h"
#include "sim/footprint.h"
#include "sim/pathgrid.h"

namespace quarn {

class MapData;

enum class CoverKind { none, building, damaged_building, rubble, tree };

struct CoverSample {
  double mult = 1.0;  // incoming damage is multiplied by it
  CoverKind kind = CoverKind::none;
};

// A building of the map that gives cover (higher than 3 m).
struct CoverBuilding {
  double x = 0.0;
  double z = 0.0;
  double w = 0.0;  // along the building's own x axis
  double d = 0.0;  // along its own z axis
  double rot = 0.0;
  double h = 0.0;
  double cw = 1.0;
  double sw = 0.0;
  double ex = 0.0;  // half extents of the axis-aligned box around the bare footprint
  double ez = 0.0;
  int bid = 0;
  bool destroyed = false;
  bool damaged = false;

  FootprintFrame frame() const { return {x, z, cw, sw}; }
  // Whether the point lies in the footprint widened by margin on every side.
  bool contains(double px, double pz, double margin) const {
    return frame().contains(px, pz, w / 2 + margin, d / 2 + margin);
  }
};

struct CoverTree {
  double x = 0.0;
  double z = 0.0;
  double r = 0.0;
};

// An entry of the spatial hash: a building (index into b_items) or a tree (index into trees).
struct CoverItem {
  bool is_tree = false;
  int index = 0;
};

// Cover, sight and path grids of one map, with path finding and reachability over the path grid.
class CoverGrid {
 public:
  static constexpr double CELL = 70.0;       // spatial hash cell
  static constexpr double BLD_MARGIN = 3.5;  // footprint widening for cover and garrison lookup
  static constexpr double SIGHT_MARGIN = 1.5;
  static constexpr double MIN_HEIGHT = 3.0;  // buildings this high or lower are ignored

  // Size parameters; a city map sets them before build.
  double GC = 12.0;  // sight cell
  double GP = 12.0;  // path cell
  double path_margin = 2.0;
  double collide_margin = 1.2;
  // The finer cells and margins of the city maps (the older map keeps the defaults).
  void use_city_settings() {
    GC = 8.0;
    GP = 12.0;
    path_margin = 1.0;
    collide_margin = 0.45;
  }

  double map_size = 20000.0;
  int GN = 0;   // sight cells per side
  int GPN = 0;  // path cells per side
  double GX0 = 0.0;
  double GZ0 = 0.0;

  std::unordered_map<std::int64_t, std::vector<CoverItem>> cells;  // key cx * 100000 + cz
  std::vector<std::uint8_t> blocked;
  std::vector<std::uint8_t> blocked_ref;  // saturates: a cell under 255 buildings stays blocked
  std::vector<std::uint8_t> path_blocked;
  std::vector<std::optional<CoverBuilding>> b_items;
  CellLists b_los_cells;  // one list per building
  std::vector<CoverTree> trees;
  int building_count = 0;

  // Regions of the path grid; empty until compute_main_component, which also gives the path finder
  // `path_landmarks` landmarks over the main region (none for a tool that needs only the regions).
  int path_landmarks = 2;
  PathGrid astar;
  std::vector<std::int32_t> comp_label;
  std::vector<std::uint8_t> comp_main;
  std::vector<std::int32_t> main_root;
  int main_id = -1;

  // builds: 6 reals per building (x, z, w, d, rot, h).
  void build(std::span<const float> builds, double size = 20000.0);
  // trees: 5 reals per tree (x, z, scale, rotation, phase).
  void add_trees(std::span<const float> tree_data, int n);
  void mark_water(const MapData* map);
  // The grids of a map as the game builds them: the city settings unless it is the older map or has no
  // meta block, then build, add_trees, mark_water and compute_main_component.
  void build_for_map(const MapData& map);

  CoverSample at(double x, double z) const;
  // The intact building nearest by centre whose footprint widened by 3.5 m + extra holds the point.
  const CoverBuilding* find(double x, double z, double extra = 0.0) const;
  GroundPoint collide(double x, double z) const;
  GroundPoint resolve(double x, double z) const;
  bool segment_clear(double x1, double z1, double x2, double z2) const;
  bool los_clear(double x1, double z1, double x2, double z2) const;

  void reset_dynamic_state();
  void mark_building_damaged(int bid);
  bool mark_building_destroyed(int bid);

  void compute_main_component();
  bool in_main_component(double x, double z) const;
  GroundPoint snap_reachable(double x, double z, int max_rings = 12) const;
  GroundPoint snap_to_main(double x, double z) const;
  GroundPoint nearest_free_point(double x, double z, int max_rings = 8) const;
  // Waypoints towards the goal, without the start; empty when the goal cannot be reached.
  std::vector<GroundPoint> find_path(double x1, double z1, double x2, double z2);

 private:
  template <typename Visit>
  void visit_neighbourhood(double x, double z, Visit&& visit) const;
  int hash_index(double v) const;
  void register_item(int cx, int cz, CoverItem item);
  void block_sight(int cell);

  GridCell path_cell(double x, double z) const;
  int path_index(GridCell cell) const { return cell.j * GPN + cell.i; }
  GroundPoint path_centre(GridCell cell) const;
  GridCell path_cell_at(int index) const { return {index % GPN, index / GPN}; }
  bool _pcell_free(int i, int j) const;
  bool _pcell_free(GridCell cell) const { return _pcell_free(cell.i, cell.j); }
  template <typename Accept>
  std::optional<GridCell> search_rings(GridCell centre, int max_rings, bool nearest, Accept&& accept) const;
  GridCell _nearest_free(GridCell cell) const;
  void _build_astar();

  std::vector<GroundPoint> candidates_;
};

}  // namespace quarn
