/*
 * Lays a street grid in its own a/b coordinates, turning points to the map only when they are
 * tested or handed on. Roads come first, each line cut into the runs that lie on usable ground;
 * then the gaps between neighbouring lines are filled as blocks, dropped whole when a corner or
 * the centre falls outside. `a_road` and `b_road` are asked again for the block edges, so they
 * must give the same answer for an index each time.
 */
#include "grid_district.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

constexpr double RUN_STEP = 15.0;
constexpr double MIN_RUN = 90.0;

GroundPoint grid_point(const GridDistrict& g, double a, double b) {
  const double c = std::cos(g.rot);
  const double s = std::sin(g.rot);
  return {g.origin.x + a * c - b * s, g.origin.z + a * s + b * c};
}

// Splits the line from (a0, b0) to (a1, b1) into the runs that lie on open, dry district ground.
void lay_line(MapBuilder& map, const GridDistrict& g, double a0, double b0, double a1, double b1,
              LineRoad road) {
  if (road.t < 0) return;
  const double len = std::hypot(a1 - a0, b1 - b0);
  // Rounding down stretches the step: a 100 m line gets 6 steps of about 16.7 m. Ground between
  // two samples is not looked at.
  const int steps = std::max(1, static_cast<int>(len / RUN_STEP));
  int run_start = -1;
  // Ends the open run at its last good sample. On a 300 m line of 20 steps, samples 4 to 9 make 75
  // m and are dropped, while 4 to 11 make 105 m and become a road.
  auto flush = [&](int end) {
    if (run_start < 0) return;
    const double f0 = static_cast<double>(run_start) / steps;
    const double f1 = static_cast<double>(end) / steps;
    if ((f1 - f0) * len >= MIN_RUN) {
      map.add_road(road.t, road.w,
                   {grid_point(g, a0 + (a1 - a0) * f0, b0 + (b1 - b0) * f0),
                    grid_point(g, a0 + (a1 - a0) * f1, b0 + (b1 - b0) * f1)});
    }
    run_start = -1;
  };
  for (int k = 0; k <= steps; ++k) {
    const double f = static_cast<double>(k) / steps;
    const GroundPoint p = grid_point(g, a0 + (a1 - a0) * f, b0 + (b1 - b0) * f);
    const bool ok = p.x > 0 && p.z > 0 && p.x < map.size() && p.z < map.size() && g.inside(p.x, p.z) &&
                    !map.is_water(p.x, p.z);
    if (ok && run_start < 0) run_start = k;
    if (!ok) flush(k - 1);
  }
  // A run still open at the line's end has met no bad sample to close it.
  flush(steps);
}

}  // namespace

std::vector<double> grid_lines(double from, double to, double spacing, Rng& rng, double jitter) {
  std::vector<double> out;
  // The last line may fall short of `to`: 0 to 100 by 30 gives 0, 30, 60 and 90. Jitter leaves the
  // first and last lines where they are.
  const int n = static_cast<int>(std::floor((to - from) / spacing));
  for (int k = 0; k <= n; ++k) {
    double v = from + k * spacing;
    if (jitter > 0 && k > 0 && k < n)
      v += rng.randf_range(static_cast<float>(-jitter), static_cast<float>(jitter));
    out.push_back(v);
  }
  return out;
}

void lay_grid_district(MapBuilder& map, Rng& rng, const GridDistrict& g, const BlockLook& look) {
  if (g.a_lines.size() < 2 || g.b_lines.size() < 2) return;
  const double b_first = g.b_lines.front();
  const double b_last = g.b_lines.back();
  const double a_first = g.a_lines.front();
  const double a_last = g.a_lines.back();
  for (std::size_t i = 0; i < g.a_lines.size(); ++i) {
    lay_line(map, g, g.a_lines[i], b_first, g.a_lines[i], b_last, g.a_road(static_cast<int>(i)));
  }
  for (std::size_t j = 0; j < g.b_lines.size(); ++j) {
    lay_line(map, g, a_first, g.b_lines[j], a_last, g.b_lines[j], g.b_road(static_cast<int>(j)));
  }
  // A line without a road still takes 1 m from the blocks beside it. Lines at 0 and 80 with 10 m
  // roads and 3 m sidewalks leave a block from 8 to 72.
  auto half_road = [](LineRoad r) { return r.t < 0 ? 1.0 : r.w / 2; };
  for (std::size_t i = 0; i + 1 < g.a_lines.size(); ++i) {
    const double a0 = g.a_lines[i] + half_road(g.a_road(static_cast<int>(i))) + g.sidewalk;
    const double a1 = g.a_lines[i + 1] - half_road(g.a_road(static_cast<int>(i + 1))) - g.sidewalk;
    for (std::size_t j = 0; j + 1 < g.b_lines.size(); ++j) {
      const double b0 = g.b_lines[j] + half_road(g.b_road(static_cast<int>(j))) + g.sidewalk;
      const double b1 = g.b_lines[j + 1] - half_road(g.b_road(static_cast<int>(j + 1))) - g.sidewalk;
      if (a1 - a0 < g.min_block || b1 - b0 < g.min_block) continue;
      // The centre comes first because the block's frame is built on corners[0].
      const GroundPoint corners[5] = {grid_point(g, (a0 + a1) / 2, (b0 + b1) / 2), grid_point(g, a0, b0),
                                      grid_point(g, a1, b0), grid_point(g, a0, b1), grid_point(g, a1, b1)};
      const bool all_in = std::all_of(std::begin(corners), std::end(corners), [&](const GroundPoint& p) {
        return p.x > 0 && p.z > 0 && p.x < map.size() && p.z < map.size() && g.inside(p.x, p.z);
      });
      if (!all_in) continue;
      // The frontage runs along the longer side.
      const bool along_a = (a1 - a0) >= (b1 - b0);
      const double rot = along_a ? g.rot : g.rot + M_PI / 2;
      const FootprintFrame frame = FootprintFrame::of(corners[0].x, corners[0].z, rot);
      fill_block(map, rng, frame, rot, along_a ? a1 - a0 : b1 - b0, along_a ? b1 - b0 : a1 - a0, look);
    }
  }
}

}  // namespace quarn
