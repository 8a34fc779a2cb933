/*
 * Collects everything a map consists of and turns it into the JSON the map files hold. Terrain,
 * water and cover are sampled into grids first; reserved circles and corridors follow, then
 * buildings, trees and roads, since the checks made on adding look only at what is there at that
 * moment. Buildings are also filed in square buckets by centre, which keeps the search for
 * neighbours local. map_json() and roads_json() read the finished state and change nothing.
 */
#include "map_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/base64.h"
#include "core/half_float.h"

namespace quarn {

namespace {

constexpr double MIN_BUILDING_H = 3.2;
constexpr double EDGE_MARGIN = 400.0;
constexpr double MIN_SPACING = 30.0;

// Appends v as a 32-bit float, low byte first whatever the machine's own order: 1.0 is 0x3f800000
// and becomes 00 00 80 3f.
void put_float(std::vector<std::uint8_t>& out, double v) {
  const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(v));
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

}  // namespace

// Keeps one decimal, so 1234.56 becomes 1234.6.
double meta_round(double v) {
  return std::round(v * 10.0) / 10.0;
}

Json meta_point(GroundPoint p) {
  return Json::array({meta_round(p.x), meta_round(p.z)});
}

// cover_ takes its size from water_ and buckets_ from buckets_per_side_. Members are initialised
// in the order of their declaration, so the class must declare those two sources first.
MapBuilder::MapBuilder(double size_m, int height_res, int grid_res)
    : size_m_(size_m),
      hs_(height_res),
      grid_res_(grid_res),
      heights_(static_cast<std::size_t>(height_res) * static_cast<std::size_t>(height_res), 0.0f),
      water_(static_cast<std::size_t>(grid_res) * static_cast<std::size_t>(grid_res), 0),
      cover_(water_.size(), LandCover::urban),
      buckets_per_side_(static_cast<int>(std::ceil(size_m / BUCKET))),
      buckets_(static_cast<std::size_t>(buckets_per_side_ * buckets_per_side_)) {}

void MapBuilder::set_heights(const std::function<double(double, double)>& fn) {
  for (int j = 0; j < hs_; ++j) {
    for (int i = 0; i < hs_; ++i) {
      // Samples sit on the grid's corners and include both map edges, hence hs_ - 1 steps: 256
      // samples over 20000 m lie 78.4 m apart. raw_height() relies on the same spacing.
      const double x = i * size_m_ / (hs_ - 1);
      const double z = j * size_m_ / (hs_ - 1);
      heights_[static_cast<std::size_t>(j * hs_ + i)] = static_cast<float>(fn(x, z));
    }
  }
}

void MapBuilder::set_water(const std::function<bool(double, double)>& fn) {
  const double cell = size_m_ / grid_res_;
  for (int j = 0; j < grid_res_; ++j) {
    for (int i = 0; i < grid_res_; ++i) {
      // Cells are sampled at their centres, unlike heights: with 1024 cells over 20000 m the first
      // sample lies at 9.77 m.
      water_[static_cast<std::size_t>(j * grid_res_ + i)] = fn((i + 0.5) * cell, (j + 0.5) * cell) ? 255 : 0;
    }
  }
}

void MapBuilder::paint_cover(const std::function<bool(double, double, LandCover&)>& fn) {
  const double cell = size_m_ / grid_res_;
  for (int j = 0; j < grid_res_; ++j) {
    for (int i = 0; i < grid_res_; ++i) {
      LandCover c = cover_[static_cast<std::size_t>(j * grid_res_ + i)];
      // fn receives the cell's present cover and its change is stored only when it returns true,
      // so several passes can be laid over one another.
      if (fn((i + 0.5) * cell, (j + 0.5) * cell, c)) cover_[static_cast<std::size_t>(j * grid_res_ + i)] = c;
    }
  }
}

void MapBuilder::set_surface(Raster water, Raster cover) {
  surface_water_ = std::move(water);
  surface_cover_ = std::move(cover);
}

bool MapBuilder::surface_water(double x, double z) const {
  // Without a surface raster the coarser questions go to the map's own grid, so callers need not
  // know whether one was set.
  return surface_water_ ? surface_water_->at_point(x, z) != 0 : is_water(x, z);
}

LandCover MapBuilder::surface_cover(double x, double z) const {
  // The raster's values are cast as they are, so they must be LandCover's own numbers.
  return surface_cover_ ? static_cast<LandCover>(surface_cover_->at_point(x, z)) : cover_at(x, z);
}

double MapBuilder::raw_height(double x, double z) const {
  // Stopping just short of the last sample keeps i + 1 and j + 1 inside the grid: with 256 samples
  // u is at most 254.999, so i is 254 and its neighbour 255. Points off the map take the height at
  // the edge.
  const double u = std::clamp(x / size_m_ * (hs_ - 1), 0.0, hs_ - 1.001);
  const double v = std::clamp(z / size_m_ * (hs_ - 1), 0.0, hs_ - 1.001);
  const int i = static_cast<int>(u);
  const int j = static_cast<int>(v);
  const double fu = u - i;
  const double fv = v - j;
  auto at = [&](int a, int b) {
    return static_cast<double>(heights_[static_cast<std::size_t>(b * hs_ + a)]);
  };
  return (at(i, j) * (1 - fu) + at(i + 1, j) * fu) * (1 - fv) +
         (at(i, j + 1) * (1 - fu) + at(i + 1, j + 1) * fu) * fv;
}

bool MapBuilder::is_water(double x, double z) const {
  // Below 1 so that the far edge falls into the last cell: 0.9999 × 1024 gives column 1023. Points
  // off the map read the nearest edge cell.
  const double u = std::clamp(x / size_m_, 0.0, 0.9999);
  const double v = std::clamp(z / size_m_, 0.0, 0.9999);
  const auto col = static_cast<std::size_t>(u * grid_res_);
  const auto row = static_cast<std::size_t>(v * grid_res_);
  return water_[row * static_cast<std::size_t>(grid_res_) + col] > 127;
}

LandCover MapBuilder::cover_at(double x, double z) const {
  const double u = std::clamp(x / size_m_, 0.0, 0.9999);
  const double v = std::clamp(z / size_m_, 0.0, 0.9999);
  const auto col = static_cast<std::size_t>(u * grid_res_);
  const auto row = static_cast<std::size_t>(v * grid_res_);
  return cover_[row * static_cast<std::size_t>(grid_res_) + col];
}

bool MapBuilder::footprint_wet(double x, double z, double w, double d, double rot) const {
  const FootprintFrame f = FootprintFrame::of(x, z, rot);
  const double corners[5][2] = {{0, 0}, {-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}};
  for (const auto& c : corners) {
    const GroundPoint p = f.to_world(c[0], c[1]);
    // The bounds are tested first because is_water() clamps and would answer for the edge cell.
    // Anything reaching off the map counts as wet.
    if (p.x < 0 || p.z < 0 || p.x > size_m_ || p.z > size_m_ || is_water(p.x, p.z)) return true;
  }
  return false;
}

void MapBuilder::reserve(double x, double z, double r) {
  reserved_.push_back({x, z, r});
}

bool MapBuilder::reserved(double x, double z, double margin) const {
  return std::any_of(reserved_.begin(), reserved_.end(),
                     [&](const auto& c) { return std::hypot(x - c[0], z - c[1]) < c[2] + margin; });
}

void MapBuilder::reserve_corridor(const std::vector<GroundPoint>& pts, double half_width) {
  // Each segment becomes a corridor of its own; a line of fewer than two points adds none.
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) corridors_.push_back({pts[k], pts[k + 1], half_width});
}

bool MapBuilder::crosses_corridor(const GenBuilding& b) const {
  const FootprintFrame f = FootprintFrame::of(b.x, b.z, b.rot);
  // Half the diagonal, the farthest the footprint extends from its centre at any turn.
  const double reach = std::hypot(b.w, b.d) / 2;
  for (const Corridor& c : corridors_) {
    const double lo_x = std::min(c.a.x, c.b.x) - c.half_width - reach;
    const double hi_x = std::max(c.a.x, c.b.x) + c.half_width + reach;
    const double lo_z = std::min(c.a.z, c.b.z) - c.half_width - reach;
    const double hi_z = std::max(c.a.z, c.b.z) + c.half_width + reach;
    // The corridor's box, grown by the building's reach, rules out most pairs before the footprint
    // is sampled.
    if (b.x < lo_x || b.x > hi_x || b.z < lo_z || b.z > hi_z) continue;
    // Sample the footprint finer than the corridor is wide.
    const int nu = std::max(2, static_cast<int>(std::ceil(b.w / c.half_width)));
    // Steps are at most one half-width long: a side of 48 m against a half-width of 30 m gives 2
    // steps of 24 m. The half-width must be above zero, as it divides here.
    const int nv = std::max(2, static_cast<int>(std::ceil(b.d / c.half_width)));
    const double sx = c.b.x - c.a.x;
    const double sz = c.b.z - c.a.z;
    // Two equal end points would divide by zero; with this floor t becomes 0 and the distance is
    // taken to that point.
    const double len2 = std::max(1e-9, sx * sx + sz * sz);
    for (int i = 0; i <= nu; ++i) {
      for (int j = 0; j <= nv; ++j) {
        const GroundPoint p = f.to_world(-b.w / 2 + b.w * i / nu, -b.d / 2 + b.d * j / nv);
        // The nearest point of the segment, as the projection of p onto it, held between the two
        // ends.
        const double t = std::clamp(((p.x - c.a.x) * sx + (p.z - c.a.z) * sz) / len2, 0.0, 1.0);
        if (std::hypot(p.x - (c.a.x + sx * t), p.z - (c.a.z + sz * t)) < c.half_width) return true;
      }
    }
  }
  return false;
}

int MapBuilder::bucket_of(double x, double z) const {
  const int i = std::clamp(static_cast<int>(x / BUCKET), 0, buckets_per_side_ - 1);
  const int j = std::clamp(static_cast<int>(z / BUCKET), 0, buckets_per_side_ - 1);
  return j * buckets_per_side_ + i;
}

// Returns false and leaves the map as it was when the building is too small, wet, on reserved
// ground or in a corridor. Overlap with other buildings is not tested here; callers ask
// near_building() for that.
bool MapBuilder::add_building(const GenBuilding& b) {
  if (b.h < MIN_BUILDING_H || b.w < 2.0 || b.d < 2.0) return false;
  if (footprint_wet(b.x, b.z, b.w, b.d, b.rot)) return false;
  if (reserved(b.x, b.z, std::hypot(b.w, b.d) / 2) || crosses_corridor(b)) return false;
  place_building(b);
  return true;
}

// Skips the checks of add_building(), which lets build_legacy set the town hall on ground it has
// just reserved.
void MapBuilder::place_building(const GenBuilding& b) {
  // The index is the size before the push, so this line must come first. buildings_ and frames_
  // grow together and share that index.
  buckets_[static_cast<std::size_t>(bucket_of(b.x, b.z))].push_back(static_cast<int>(buildings_.size()));
  buildings_.push_back(b);
  frames_.push_back(FootprintFrame::of(b.x, b.z, b.rot));
  // near_building() widens its search by this largest half diagonal.
  reach_ = std::max(reach_, std::hypot(b.w, b.d) / 2);
}

void MapBuilder::add_tree(const GenTree& t) {
  if (t.x < 0 || t.z < 0 || t.x > size_m_ || t.z > size_m_ || is_water(t.x, t.z)) return;
  trees_.push_back(t);
}

void MapBuilder::add_road(int t, double w, std::vector<GroundPoint> pts) {
  // A line that leaves the map and returns is stored as several roads, and one wholly outside adds
  // none, so the road count can differ from the number of calls.
  for (std::vector<GroundPoint>& piece : on_map(pts)) roads_.push_back({t, w, std::move(piece)});
}

void MapBuilder::add_ground_road(int t, double w, std::vector<GroundPoint> pts) {
  for (std::vector<GroundPoint>& piece : on_map(pts)) ground_roads_.push_back({t, w, std::move(piece)});
}

std::vector<std::vector<GroundPoint>> MapBuilder::on_map(const std::vector<GroundPoint>& pts) const {
  // Each stretch of the line that lies on the map becomes a piece of its own.
  std::vector<std::vector<GroundPoint>> pieces;
  // The piece being built. It grows while segments join up on the map and is closed where the line
  // leaves.
  std::vector<GroundPoint> run;
  auto finish_run = [&] {
    // A single point is no line and is dropped.
    if (run.size() >= 2) pieces.push_back(run);
    run.clear();
  };
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const GroundPoint a = pts[k];
    const GroundPoint b = pts[k + 1];
    // Clips the segment a-b to the map square, as the parameter range [t0, t1] along it.
    double t0 = 0.0;
    double t1 = 1.0;
    const double delta[2] = {b.x - a.x, b.z - a.z};
    const double start[2] = {a.x, a.z};
    for (int axis = 0; axis < 2 && t0 <= t1; ++axis) {
      if (delta[axis] == 0.0) {
        // Parallel to this axis and outside it: t0 above t1 ends the loop and rejects the segment
        // below.
        if (start[axis] < 0.0 || start[axis] > size_m_) t0 = 2.0;
        continue;
      }
      // Where the segment meets the two map edges. From x = -1000 to 1000 on a 20000 m map these
      // are 0.5 and 10.5, so the range becomes [0.5, 1] and the piece starts at x = 0.
      const double to_low = (0.0 - start[axis]) / delta[axis];
      const double to_high = (size_m_ - start[axis]) / delta[axis];
      t0 = std::max(t0, std::min(to_low, to_high));
      t1 = std::min(t1, std::max(to_low, to_high));
    }
    if (t0 >= t1) {
      finish_run();
      continue;
    }
    // The segment enters from outside, so it cannot continue the previous run.
    if (t0 > 0.0) finish_run();
    // Within a run the start is already there as the end of the segment before.
    if (run.empty()) run.push_back({a.x + delta[0] * t0, a.z + delta[1] * t0});
    run.push_back({a.x + delta[0] * t1, a.z + delta[1] * t1});
    if (t1 < 1.0) finish_run();
  }
  finish_run();
  return pieces;
}

bool MapBuilder::near_building(double x, double z, double margin) const {
  // Buildings are bucketed by centre.
  const int reach = static_cast<int>(std::ceil((margin + reach_) / BUCKET));
  const int ci = std::clamp(static_cast<int>(x / BUCKET), 0, buckets_per_side_ - 1);
  const int cj = std::clamp(static_cast<int>(z / BUCKET), 0, buckets_per_side_ - 1);
  for (int j = std::max(0, cj - reach); j <= std::min(buckets_per_side_ - 1, cj + reach); ++j) {
    for (int i = std::max(0, ci - reach); i <= std::min(buckets_per_side_ - 1, ci + reach); ++i) {
      for (int index : buckets_[static_cast<std::size_t>(j * buckets_per_side_ + i)]) {
        const GenBuilding& b = buildings_[static_cast<std::size_t>(index)];
        if (frames_[static_cast<std::size_t>(index)].contains(x, z, b.w / 2 + margin, b.d / 2 + margin))
          return true;
      }
    }
  }
  return false;
}

// Walks the roads for the point closest to (x, z) that passes every test below. If none does, (x,
// z) itself comes back unchecked.
GroundPoint MapBuilder::open_point_near(double x, double z, const std::vector<GroundPoint>& taken) const {
  GroundPoint best{x, z};
  double best_d = 1e18;
  for (const Road& road : roads_) {
    // Roads of type 0 are not considered.
    if (road.t < 1) continue;
    for (std::size_t k = 0; k + 1 < road.pts.size(); ++k) {
      const GroundPoint a = road.pts[k];
      const GroundPoint b = road.pts[k + 1];
      // A segment whose box lies farther than the best point so far has nothing better.
      const double gap_x = std::max({0.0, std::min(a.x, b.x) - x, x - std::max(a.x, b.x)});
      const double gap_z = std::max({0.0, std::min(a.z, b.z) - z, z - std::max(a.z, b.z)});
      if (std::hypot(gap_x, gap_z) >= best_d) continue;
      const double len = std::hypot(b.x - a.x, b.z - a.z);
      // Rounded down, so steps are about 10 m or somewhat longer: 95 m gives 9 steps of 10.6 m.
      // Anything under 20 m is tested at its two ends.
      const int steps = std::max(1, static_cast<int>(len / 10.0));
      for (int s = 0; s <= steps; ++s) {
        const double f = static_cast<double>(s) / steps;
        const double px = a.x + (b.x - a.x) * f;
        const double pz = a.z + (b.z - a.z) * f;
        const double d = std::hypot(px - x, pz - z);
        // Cheap tests come first; the building search and the caller's own condition run only for
        // points that would improve the result.
        if (d >= best_d) continue;
        if (px < EDGE_MARGIN || pz < EDGE_MARGIN || px > size_m_ - EDGE_MARGIN || pz > size_m_ - EDGE_MARGIN)
          continue;
        // Probes 25 m out along each axis keep the point off narrow bridges and shores.
        if (is_water(px, pz) || is_water(px + 25, pz) || is_water(px - 25, pz) || is_water(px, pz + 25) ||
            is_water(px, pz - 25))
          continue;
        if (std::any_of(taken.begin(), taken.end(),
                        [&](GroundPoint t) { return std::hypot(t.x - px, t.z - pz) < MIN_SPACING; }))
          continue;
        if (near_building(px, pz, open_clearance)) continue;
        if (open_accept && !open_accept(px, pz)) continue;
        best = {px, pz};
        best_d = d;
      }
    }
  }
  return best;
}

Json MapBuilder::map_json(bool with_water) const {
  Json out = Json::object();
  out["hs"] = hs_;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(heights_.size() * 2);
  for (float h : heights_) {
    const std::uint16_t half = float_to_half(h);
    // Each height takes two bytes, low byte first, row by row from z = 0.
    bytes.push_back(static_cast<std::uint8_t>(half & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(half >> 8));
  }
  out["hgrid"] = base64_encode(bytes);

  std::vector<std::uint8_t> builds, colors, roofs, styles;
  // The four arrays follow the order of buildings_, so entry n belongs to the same building in all
  // of them.
  for (const GenBuilding& b : buildings_) {
    // Six floats in this order make 24 bytes a building; a reader depends on both.
    for (double v : {b.x, b.z, b.w, b.d, b.rot, b.h}) put_float(builds, v);
    colors.insert(colors.end(), b.facade.begin(), b.facade.end());
    roofs.insert(roofs.end(), b.roof.begin(), b.roof.end());
    styles.push_back(static_cast<std::uint8_t>(b.style));
  }
  out["builds"] = base64_encode(builds);
  out["colors"] = base64_encode(colors);
  out["roofs"] = base64_encode(roofs);
  out["styles"] = base64_encode(styles);

  std::vector<std::uint8_t> trees;
  for (const GenTree& t : trees_) {
    // Five floats, 20 bytes a tree, with the phase stored as a float too.
    for (double v : {t.x, t.z, t.scale, t.rot, static_cast<double>(t.phase)}) put_float(trees, v);
  }
  out["trees"] = base64_encode(trees);
  out["tree_n"] = trees_.size();
  out["size_m"] = size_m_;
  out["center"] = Json::array({size_m_ / 2, size_m_ / 2});
  // Empty names and meta leave their keys out altogether, so a reader must cope without them.
  if (!name.empty()) out["name"] = name;
  if (!subtitle.empty()) out["subtitle"] = subtitle;
  if (with_water) {
    // One byte a cell, 255 for water and 0 for land.
    out["water_grid"] = base64_encode(water_);
    out["water_res"] = grid_res_;
  }
  if (!meta.empty()) out["meta"] = meta;
  return out;
}

Json MapBuilder::roads_json() const {
  Json out = Json::array();
  // Roads added through add_ground_road() are kept apart and do not appear here. Points are
  // rounded to 0.1 m, widths are written as given.
  for (const Road& r : roads_) {
    Json pts = Json::array();
    for (const GroundPoint& p : r.pts) pts.push_back(Json::array({meta_round(p.x), meta_round(p.z)}));
    out.push_back({{"t", r.t}, {"w", r.w}, {"pts", std::move(pts)}});
  }
  return out;
}

}  // namespace quarn
