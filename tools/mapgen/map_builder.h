#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json_util.h"
#include "raster.h"
#include "sim/footprint.h"
#include "sim/map_data.h"

namespace quarn {

using Rgb = std::array<std::uint8_t, 3>;

// What covers the ground where there is no building or road; the ground image and the mask read it.
enum class LandCover : std::uint8_t { urban, grass, forest, sand, rail, rock };

struct GenBuilding {
  double x = 0, z = 0, w = 0, d = 0, rot = 0, h = 0;
  Rgb facade{};
  Rgb roof{};
  int style = 2;
  bool painted = true;  // false: the ground image shows the buildings it stands for instead
};

struct GenTree {
  double x = 0, z = 0, scale = 1, rot = 0;
  int phase = 0;
};

// One map being generated: ground grids, buildings, trees, roads and the meta block, and the files they
// make. Heights are raw values as the map file stores them.
class MapBuilder {
 public:
  MapBuilder(double size_m, int height_res, int grid_res);

  double size() const { return size_m_; }

  // Samples fn(x, z) at every height-grid point.
  void set_heights(const std::function<double(double, double)>& fn);
  // Marks every water-grid cell whose centre fn calls water.
  void set_water(const std::function<bool(double, double)>& fn);
  // Sets the land cover of every grid cell for which fn gives a value.
  void paint_cover(const std::function<bool(double, double, LandCover&)>& fn);

  // Finer water and land cover (LandCover values) for the ground image and the mask than the grids give.
  void set_surface(Raster water, Raster cover);

  double raw_height(double x, double z) const;
  bool is_water(double x, double z) const;
  LandCover cover_at(double x, double z) const;
  // Water and cover as the pictures show them: the finer surface when set, else the grids.
  bool surface_water(double x, double z) const;
  LandCover surface_cover(double x, double z) const;
  // Whether any corner or the centre of a footprint is water or off the map.
  bool footprint_wet(double x, double z, double w, double d, double rot) const;

  // Keeps buildings out of a circle (landmark sites, squares).
  void reserve(double x, double z, double r);
  bool reserved(double x, double z, double margin) const;
  // Keeps buildings off a strip along a polyline (diagonal avenues, rail lines, highways).
  void reserve_corridor(const std::vector<GroundPoint>& pts, double half_width);
  bool crosses_corridor(const GenBuilding& b) const;
  // Adds a building unless it is wet, reserved or lower than 3.2 m; returns whether it was added.
  bool add_building(const GenBuilding& b);
  // Adds a building as it is (a landmark's base inside its reserved site, a surveyed building).
  void place_building(const GenBuilding& b);
  void add_tree(const GenTree& t);
  // Adds a road, cut to the map: a line that leaves the map and comes back makes two roads.
  void add_road(int t, double w, std::vector<GroundPoint> pts);
  // A road drawn on the ground image and the mask only, not written to the roads file.
  void add_ground_road(int t, double w, std::vector<GroundPoint> pts);
  // A building drawn on the ground image only, not written to the map file.
  void add_ground_building(const GenBuilding& b) { ground_buildings_.push_back(b); }

  // Whether a building footprint grown by `margin` covers the point.
  bool near_building(double x, double z, double margin) const;
  // The nearest point on a carriageway (class 1 and up) to (x, z) that is dry, at least `open_clearance`
  // from every building, 400 m inside the map, 30 m from every point of `taken` and accepted by
  // `open_accept` when that is set: spawn, rally and objective points are picked with it.
  GroundPoint open_point_near(double x, double z, const std::vector<GroundPoint>& taken = {}) const;
  double open_clearance = 14.0;
  std::function<bool(double x, double z)> open_accept;

  const std::vector<GenBuilding>& buildings() const { return buildings_; }
  const std::vector<GenTree>& trees() const { return trees_; }
  const std::vector<Road>& roads() const { return roads_; }
  const std::vector<Road>& ground_roads() const { return ground_roads_; }
  const std::vector<GenBuilding>& ground_buildings() const { return ground_buildings_; }
  const std::vector<std::uint8_t>& water_grid() const { return water_; }
  int grid_res() const { return grid_res_; }

  Json meta = Json::object();
  std::string name;
  std::string subtitle;

  // The map file; the legacy map has no water grid and no meta block.
  Json map_json(bool with_water) const;
  Json roads_json() const;

 private:
  int bucket_of(double x, double z) const;
  // The pieces of a line that lie on the map.
  std::vector<std::vector<GroundPoint>> on_map(const std::vector<GroundPoint>& pts) const;

  double size_m_;
  int hs_;
  int grid_res_;
  std::vector<float> heights_;
  std::vector<std::uint8_t> water_;
  std::vector<LandCover> cover_;
  std::vector<GenBuilding> buildings_;
  std::vector<FootprintFrame> frames_;  // of buildings_, for the open-ground queries
  std::vector<GenTree> trees_;
  std::vector<Road> roads_;
  std::vector<Road> ground_roads_;
  std::vector<GenBuilding> ground_buildings_;
  std::optional<Raster> surface_water_;
  std::optional<Raster> surface_cover_;
  std::vector<std::array<double, 3>> reserved_;
  struct Corridor {
    GroundPoint a, b;
    double half_width;
  };
  std::vector<Corridor> corridors_;
  // Building indices by 100 m bucket, for the open-ground queries; reach_ is the farthest any footprint
  // reaches from its centre.
  static constexpr double BUCKET = 100.0;
  int buckets_per_side_;
  std::vector<std::vector<int>> buckets_;
  double reach_ = 0.0;
};

// Rounds a coordinate for the meta block.
double meta_round(double v);
Json meta_point(GroundPoint p);

}  // namespace quarn
