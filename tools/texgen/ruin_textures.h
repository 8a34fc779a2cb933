#pragma once

#include "material_maps.h"

namespace quarn {

// The ruin material's images (assets/destruction/ruin_*.jpg): broken concrete with aggregate, cracks,
// chips, soot and rust streaks, as a tone the ruin shader multiplies by the ruin's vertex colour. One
// tile of RUIN_TILE_PX square that repeats without a seam.
constexpr int RUIN_TILE_PX = 512;

MaterialMaps paint_ruin_textures();

}  // namespace quarn
