#pragma once

#include <functional>
#include <vector>

#include "block_filler.h"
#include "map_builder.h"

namespace quarn {

// A road of a grid line: class and carriageway width; class below 0 leaves the line without a road (the
// blocks still end there).
struct LineRoad {
  int t = 1;
  double w = 10.0;
};

// A street grid: lines of constant a (roads along the b axis) and of constant b (roads along the a axis)
// in a frame turned by `rot` (a along (cos rot, sin rot), b along (-sin rot, cos rot)), clipped to the
// ground where `inside` holds and the land is dry.
struct GridDistrict {
  GroundPoint origin;
  double rot = 0.0;
  std::vector<double> a_lines;
  std::vector<double> b_lines;
  std::function<bool(double x, double z)> inside;
  std::function<LineRoad(int index)> a_road;
  std::function<LineRoad(int index)> b_road;
  double sidewalk = 3.0;
  // Blocks narrower than this either way are left open (small squares).
  double min_block = 20.0;
};

void lay_grid_district(MapBuilder& map, Rng& rng, const GridDistrict& grid, const BlockLook& look);

// Evenly spaced line positions from `from` to `to`, each moved by up to `jitter` m.
std::vector<double> grid_lines(double from, double to, double spacing, Rng& rng, double jitter = 0.0);

}  // namespace quarn
