#include "real_city.h"

#include <algorithm>
#include <cmath>

#include "height_estimate.h"
#include "landmark_site.h"
#include "sim/cover.h"
#include "street_blocks.h"

namespace quarn {

namespace {

constexpr int SURFACE_RES = 2048;  // water and land cover for the pictures, about 10 m cells
constexpr int BLOCK_RES = 2500;    // 8 m cells for telling street blocks apart
constexpr double LAND_H = 2.0;
constexpr double WATER_H = -7.0;
constexpr double SHORE_RADIUS = 25.0;  // heights fall to the water over this
constexpr double RAIL_HALF_WIDTH = 7.0;
constexpr double BLOCK_CUT_HALF_WIDTH = 6.0;  // unbroken across 8 m cells
constexpr double DECK_MIN_HALF_WIDTH = 14.0;  // at least one free path cell along a bridge
constexpr double CAUSEWAY_HALF_WIDTH = 56.0;  // height samples raised so that the whole deck is level
constexpr double MIN_SPECIAL_SPAN = 150.0;    // of water under a bridge that the meta block lists
constexpr double MIN_FILL = 0.3;
constexpr double MIN_SIDE = 1.0;
constexpr double LANDMARK_SITE_MARGIN = 4.0;
constexpr double TREE_STEP = 12.0;
constexpr double PARK_TREES = 0.3;  // share of lattice points planted in parks ...
constexpr double WOOD_TREES = 0.8;  // ... and in woods
constexpr double OPEN_CLEARANCE = 8.0;
constexpr double SUSPENSION_SIDE_SPAN = 0.27 / 0.46;  // of the main span, beyond each tower
constexpr std::size_t SUSPENSION_POINTS = 281;
// The game's cover and sight grids may take 64 MB on a city map. Without buildings and trees they take
// 51.5 MB on 20 km (sight cells of 8 m, path cells of 12 m, their regions and the path finder's
// landmarks); the search buffers and the hash's own upkeep take up to about 1 MB more.
constexpr double MB = 1024.0 * 1024.0;
constexpr double GRID_BUDGET = 64.0 * MB;
constexpr double GRID_FIXED = 51.5 * MB;
constexpr double GRID_RESERVE = 1.0 * MB;
constexpr double TREE_BYTES = 40.0;

enum TreeGround : std::uint8_t { no_trees, park_trees, wood_trees };

struct RoadStyle {
  int t;
  double w;
};

RoadStyle style_of(ExtractRoadClass cls) {
  switch (cls) {
    case ExtractRoadClass::motorway:
      return {4, 22.0};
    case ExtractRoadClass::trunk:
      return {4, 20.0};
    case ExtractRoadClass::primary:
      return {3, 16.0};
    case ExtractRoadClass::secondary:
      return {3, 14.0};
    case ExtractRoadClass::tertiary:
      return {2, 12.0};
    case ExtractRoadClass::minor:
      return {1, 9.0};
    case ExtractRoadClass::service:
    case ExtractRoadClass::rail:
      break;
  }
  return {0, 5.0};
}

bool is_carriageway(const ExtractRoad& r) {
  return !r.tunnel && r.cls != ExtractRoadClass::rail && r.cls != ExtractRoadClass::service;
}

// The ground a battle is fought over: its points and the attackers' way from the rally point to each
// objective.
class BattleArea {
 public:
  explicit BattleArea(const BattleLayout& layout) {
    for (const ObjectiveSpec& o : layout.objectives) segments_.push_back({layout.rally, o.want});
    for (const GroundPoint p : {layout.blue, layout.yellow, layout.tutorial}) segments_.push_back({p, p});
  }
  double distance(double x, double z) const {
    double best = 1e36;
    for (const auto& [a, b] : segments_) best = std::min(best, squared_distance_to_segment({x, z}, a, b));
    return std::sqrt(best);
  }
  bool reaches(const std::vector<GroundPoint>& pts, double margin) const {
    return std::any_of(pts.begin(), pts.end(), [&](GroundPoint p) { return distance(p.x, p.z) <= margin; });
  }

 private:
  std::vector<std::pair<GroundPoint, GroundPoint>> segments_;
};

// The land reached from a point without crossing water (four neighbours).
Raster land_around(const Raster& water, GroundPoint from, double size) {
  Raster land(size, water.res());
  const int res = water.res();
  const int i0 = std::clamp(static_cast<int>(from.x / water.cell()), 0, res - 1);
  const int j0 = std::clamp(static_cast<int>(from.z / water.cell()), 0, res - 1);
  if (water.at(i0, j0)) return land;
  std::vector<std::pair<int, int>> queue{{i0, j0}};
  land.set(i0, j0, 1);
  while (!queue.empty()) {
    const auto [i, j] = queue.back();
    queue.pop_back();
    for (const auto& [di, dj] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      const int ni = i + di;
      const int nj = j + dj;
      if (ni < 0 || nj < 0 || ni >= res || nj >= res || water.at(ni, nj) || land.at(ni, nj)) continue;
      land.set(ni, nj, 1);
      queue.push_back({ni, nj});
    }
  }
  return land;
}

// Metres of a line that run over water.
double length_over_water(const Raster& water, const std::vector<GroundPoint>& pts) {
  constexpr double STEP = 5.0;
  double wet = 0;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const double len = std::hypot(pts[k + 1].x - pts[k].x, pts[k + 1].z - pts[k].z);
    const int steps = std::max(1, static_cast<int>(len / STEP));
    for (int s = 0; s < steps; ++s) {
      const double f = (s + 0.5) / steps;
      if (water.at_point(pts[k].x + (pts[k + 1].x - pts[k].x) * f, pts[k].z + (pts[k + 1].z - pts[k].z) * f))
        wet += len / steps;
    }
  }
  return wet;
}

Json meta_line(const std::vector<GroundPoint>& pts) {
  Json out = Json::array();
  for (const GroundPoint& p : pts) out.push_back(meta_point(p));
  return out;
}

// The road the world hangs a suspension bridge on: `n` points through both towers, reaching past them
// as far as the world puts its towers from the ends.
std::vector<GroundPoint> suspension_road(GroundPoint a, GroundPoint b, std::size_t n) {
  const GroundPoint from{a.x - (b.x - a.x) * SUSPENSION_SIDE_SPAN, a.z - (b.z - a.z) * SUSPENSION_SIDE_SPAN};
  const GroundPoint to{b.x + (b.x - a.x) * SUSPENSION_SIDE_SPAN, b.z + (b.z - a.z) * SUSPENSION_SIDE_SPAN};
  std::vector<GroundPoint> pts;
  for (std::size_t k = 0; k < n; ++k) {
    const double f = static_cast<double>(k) / static_cast<double>(n - 1);
    pts.push_back({from.x + (to.x - from.x) * f, from.z + (to.z - from.z) * f});
  }
  return pts;
}

Rgb pick(const std::vector<Rgb>& palette, Rng& rng, int jitter) {
  const Rgb base = palette[rng.randi() % palette.size()];
  const int shift = static_cast<int>(rng.randf_range(-1.0f, 1.0f) * static_cast<float>(jitter));
  Rgb out{};
  for (std::size_t k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(base[k] + shift, 0, 255));
  return out;
}

GenBuilding landmark_base(const LandmarkSite& site) {
  GenBuilding base;
  base.x = site.at.x;
  base.z = site.at.z;
  base.w = site.w * 0.9;
  base.d = site.d * 0.9;
  base.rot = site.rot;
  base.h = 18.0;
  base.facade = {170, 164, 150};
  base.roof = {120, 118, 112};
  base.style = 1;
  return base;
}

}  // namespace

GroundLook build_real_city(MapBuilder& map, const CitySource& source, const CityPlan& plan, CityReport& report) {
  const CityExtract& city = source.extract();
  const double size = map.size();
  map.name = plan.name;
  map.subtitle = plan.subtitle;
  Rng rng(plan.seed);
  BattleLayout layout = plan.layout;
  const BattleArea battle(layout);

  // Water, parks, woods and rail lines as surveyed.
  Raster water(size, SURFACE_RES);
  for (const ExtractPolygon& p : city.water) water.fill_polygon(p.rings, 1);
  Raster cover(size, SURFACE_RES);
  Raster tree_ground(size, SURFACE_RES);
  for (const auto& [cls, land, trees] : {std::tuple{"park", LandCover::grass, park_trees},
                                         {"grass", LandCover::grass, no_trees},
                                         {"wood", LandCover::forest, wood_trees}}) {
    for (const ExtractPolygon& p : city.parks) {
      if (p.cls != cls) continue;
      cover.fill_polygon(p.rings, static_cast<std::uint8_t>(land));
      tree_ground.fill_polygon(p.rings, trees);
    }
  }
  for (const ExtractRoad& r : city.roads) {
    if (r.cls == ExtractRoadClass::rail && !r.tunnel)
      cover.draw_line(r.pts, RAIL_HALF_WIDTH, static_cast<std::uint8_t>(LandCover::rail));
  }
  const Raster battle_land = land_around(water, layout.objectives.front().want, size);

  // Bridge decks are dry ground: the water grid leaves them out and the ground rises to carry them. The
  // long crossings go to the meta block's special roads.
  Raster deck(size, map.grid_res());
  Raster causeway(size, map.grid_res());
  Json special_roads = Json::array();
  std::size_t most_points = 0;
  std::vector<const ExtractRoad*> bridges;
  for (const ExtractRoad& r : city.roads) {
    if (!r.bridge || !is_carriageway(r)) continue;
    bridges.push_back(&r);
    if (length_over_water(water, r.pts) >= MIN_SPECIAL_SPAN) {
      special_roads.push_back({{"pts", meta_line(r.pts)}});
      most_points = std::max(most_points, r.pts.size());
    }
  }
  for (const ExtractRoad* r : bridges) {
    const double w = style_of(r->cls).w;
    deck.draw_line(r->pts, std::max(w / 2 + 3.0, DECK_MIN_HALF_WIDTH), 1);
    causeway.draw_line(r->pts, CAUSEWAY_HALF_WIDTH, 1);
    water.draw_line(r->pts, w / 2 + 2.0, 0);
  }
  for (const SuspensionBridgeSpec& bridge : plan.suspension_bridges) {
    const auto pts = suspension_road(source.place(bridge.tower_a), source.place(bridge.tower_b),
                                     std::max(SUSPENSION_POINTS, most_points + 1));
    special_roads.push_back({{"pts", meta_line(pts)}});
    layout.landmarks.push_back({{"kind", bridge.kind}});
  }
  layout.special_roads = special_roads;
  report.special_roads = special_roads.size();

  // Heights fall with the share of water within SHORE_RADIUS, counted on a summed table of the water.
  const int res = water.res();
  std::vector<int> wet_sum(static_cast<std::size_t>(res + 1) * static_cast<std::size_t>(res + 1), 0);
  const auto sum_at = [&](int i, int j) -> int& { return wet_sum[static_cast<std::size_t>(j) * (res + 1) + i]; };
  for (int j = 0; j < res; ++j) {
    for (int i = 0; i < res; ++i) sum_at(i + 1, j + 1) = water.at(i, j) + sum_at(i, j + 1) + sum_at(i + 1, j) - sum_at(i, j);
  }
  map.set_heights([&](double x, double z) {
    if (causeway.at_point(x, z)) return LAND_H;
    const auto cell = [&](double v) { return std::clamp(static_cast<int>(std::floor(v / water.cell())), 0, res - 1); };
    const int i0 = cell(x - SHORE_RADIUS), i1 = cell(x + SHORE_RADIUS) + 1;
    const int j0 = cell(z - SHORE_RADIUS), j1 = cell(z + SHORE_RADIUS) + 1;
    const int wet = sum_at(i1, j1) - sum_at(i0, j1) - sum_at(i1, j0) + sum_at(i0, j0);
    return LAND_H + (WATER_H - LAND_H) * wet / ((i1 - i0) * (j1 - j0));
  });
  map.set_water([&](double x, double z) {
    if (deck.at_point(x, z)) return false;
    const double q = size / map.grid_res() / 4;
    return water.at_point(x - q, z - q) + water.at_point(x + q, z - q) + water.at_point(x - q, z + q) +
               water.at_point(x + q, z + q) >=
           2;
  });
  map.paint_cover([&](double x, double z, LandCover& c) {
    c = static_cast<LandCover>(cover.at_point(x, z));
    return true;
  });

  // Landmarks take the place of the surveyed buildings they stand on.
  std::vector<LandmarkSite> sites;
  for (const LandmarkSpec& spec : plan.landmarks) sites.push_back(find_landmark_site(spec, source));

  // The street blocks: ground between carriageways, rail lines and water.
  Raster cuts(size, BLOCK_RES);
  for (const ExtractRoad& r : city.roads) {
    if (r.tunnel || r.cls == ExtractRoadClass::service) continue;
    cuts.draw_line(r.pts, std::max(style_of(r.cls).w / 2, BLOCK_CUT_HALF_WIDTH), 1);
  }
  for (const ExtractPolygon& p : city.water) cuts.fill_polygon(p.rings, 1);
  const StreetBlocks blocks(cuts);

  const HeightEstimate heights(city.buildings, size, plan.heights);
  std::vector<OfferedBuilding> offered;
  report.surveyed = city.buildings.size();
  for (const ExtractBuilding& b : city.buildings) {
    if (b.w < MIN_SIDE || b.d < MIN_SIDE || b.area < MIN_FILL * b.w * b.d) {
      ++report.bad_fit;
      continue;
    }
    if (b.x < 0 || b.z < 0 || b.x > size || b.z > size || water.at_point(b.x, b.z)) {
      ++report.off_land;
      continue;
    }
    if (std::any_of(sites.begin(), sites.end(),
                    [&](const LandmarkSite& s) { return s.covers(b.x, b.z, LANDMARK_SITE_MARGIN); })) {
      ++report.landmarks;
      continue;
    }
    offered.push_back({b.x, b.z, b.w, b.d, b.rot, heights.height(b), b.area, battle.distance(b.x, b.z)});
  }
  const BuildingBudget budget{plan.building_budget - sites.size(),
                              GRID_BUDGET - GRID_FIXED - GRID_RESERVE -
                                  TREE_BYTES * static_cast<double>(plan.tree_budget)};
  BuildingSelection selection(blocks, plan.margin, plan.tall, budget);
  auto building = [&](const PickedBuilding& p) {
    const DistrictLook& look = plan.districts[plan.district_of(p.x, p.z, battle_land.at_point(p.x, p.z) != 0)];
    GenBuilding b;
    b.x = p.x;
    b.z = p.z;
    b.w = p.w;
    b.d = p.d;
    b.rot = p.rot;
    b.h = p.h;
    b.facade = pick(look.facades, rng, 10);
    b.roof = pick(look.roofs, rng, 6);
    b.style = look.style(p.h, rng);
    b.painted = p.merged == 1;
    return b;
  };
  for (const PickedBuilding& p : selection.pick(offered)) map.place_building(building(p));
  // The ground image shows every surveyed building, merged or left out ones too.
  for (const OfferedBuilding* o : selection.not_kept())
    map.add_ground_building(building({o->x, o->z, o->w, o->d, o->rot, o->h, 1}));
  report.selection = selection.counts();
  for (const LandmarkSite& site : sites) {
    map.place_building(landmark_base(site));
    layout.landmarks.push_back(site.entry());
  }
  report.buildings = map.buildings().size();

  // Roads: all of them within the buildings' margin, the main ones everywhere; the rest only on the
  // ground image.
  for (const ExtractRoad& r : city.roads) {
    if (r.tunnel || r.cls == ExtractRoadClass::rail) continue;
    const RoadStyle style = style_of(r.cls);
    if (style.t >= 2 || battle.reaches(r.pts, report.selection.margin))
      map.add_road(style.t, style.w, r.pts);
    else
      map.add_ground_road(style.t, style.w, r.pts);
  }

  // Trees in the parks and woods, the nearest to the battle first: one lattice point in 12 m, moved by
  // up to half a step, where both the point and its moved place lie in a park or wood.
  std::vector<std::pair<double, GenTree>> planted;
  for (double z = TREE_STEP / 2; z < size; z += TREE_STEP) {
    for (double x = TREE_STEP / 2; x < size; x += TREE_STEP) {
      if (tree_ground.at_point(x, z) == no_trees) continue;
      const GroundPoint p{x + (position_hash(x, z, 1) - 0.5) * TREE_STEP, z + (position_hash(x, z, 2) - 0.5) * TREE_STEP};
      const std::uint8_t ground = tree_ground.at_point(p.x, p.z);
      const double share = ground == wood_trees ? WOOD_TREES : ground == park_trees ? PARK_TREES : 0.0;
      if (position_hash(p.x, p.z, 4) >= share || water.at_point(p.x, p.z) || map.near_building(p.x, p.z, 1.5))
        continue;
      planted.push_back({battle.distance(p.x, p.z),
                         {p.x, p.z, 0.7 + 0.7 * position_hash(p.x, p.z, 5), 6.28 * position_hash(p.x, p.z, 6),
                          static_cast<int>(position_hash(p.x, p.z, 7) * 4)}});
    }
  }
  std::stable_sort(planted.begin(), planted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  planted.resize(std::min(planted.size(), plan.tree_budget));
  for (const auto& [distance, tree] : planted) map.add_tree(tree);

  // The battle's points go on open street ground that the grids reach.
  MapData probe;
  probe.size_m = size;
  probe.meta.present = true;
  for (const GenBuilding& b : map.buildings()) {
    for (const double v : {b.x, b.z, b.w, b.d, b.rot, b.h}) probe.builds.push_back(static_cast<float>(v));
  }
  for (const GenTree& t : map.trees()) {
    for (const double v : {t.x, t.z, t.scale, t.rot, static_cast<double>(t.phase)})
      probe.trees.push_back(static_cast<float>(v));
  }
  probe.tree_n = static_cast<int>(map.trees().size());
  probe.water_res = map.grid_res();
  probe.water_data = map.water_grid();
  CoverGrid grid;
  grid.path_landmarks = 0;  // no paths are searched here
  grid.build_for_map(probe);
  map.open_clearance = OPEN_CLEARANCE;
  map.open_accept = [&grid](double x, double z) { return grid.in_main_component(x, z) && !grid.find(x, z); };
  compose_meta(map, layout);
  map.open_accept = nullptr;

  report.roads = map.roads().size();
  report.ground_roads = map.ground_roads().size();
  report.trees = map.trees().size();
  return plan.ground;
}

}  // namespace quarn
