#pragma once

#include <functional>
#include <vector>

#include "core/rng.h"
#include "map_builder.h"

namespace quarn {

// How a district builds on its blocks.
struct BlockLook {
  // Building height in m at a ground point (the generator draws from the Rng it is given).
  std::function<double(double x, double z, Rng& rng)> height;
  double lot_min = 14.0;  // frontage of one lot, m
  double lot_max = 28.0;
  double row_depth_max = 30.0;  // deeper blocks get a back-to-back pair of rows with a yard between
  double gap_chance = 0.08;     // empty lots
  double tower_height = 90.0;   // from this height a building takes a wide lot and the full block depth
  std::vector<Rgb> facades;
  std::vector<Rgb> roofs;
  // Facade style code by height.
  std::function<int(double h, Rng& rng)> style;
};

// Fills a rectangular block: `length` along the frame's own x axis (the frontage), `depth` along its z
// axis, centred on the frame's origin.
void fill_block(MapBuilder& map, Rng& rng, const FootprintFrame& frame, double rot, double length,
                double depth, const BlockLook& look);

// A colour of the palette with a little variation.
Rgb pick_color(const std::vector<Rgb>& palette, Rng& rng, int jitter = 10);

}  // namespace quarn
