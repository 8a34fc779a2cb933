#pragma once

#include "material_maps.h"

namespace quarn {

// The facade atlas of the baked city's building shader: a grid of FACADE_STYLES columns (style codes
// 0 glass tower, 1 office bands, 2 masonry, 3 low brick, 4 works) by FACADE_ROWS rows (two variants of
// an upper storey, then the street-level front), each tile one bay by one storey and repeating without
// a seam. Colour is a tone the shader multiplies by the building's facade colour, except on glass
// (roughness below 0.15), which keeps its own colour; normal and ORM as MaterialMaps paints them.
constexpr int FACADE_STYLES = 5;
constexpr int FACADE_ROWS = 3;
constexpr int FACADE_TILE_PX = 256;

MaterialMaps paint_facade_atlas();

}  // namespace quarn
