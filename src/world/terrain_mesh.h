#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace quarn {

class MapData;

// Cells per side of the terrain grid on the city ground and on the legacy ground.
inline constexpr int CITY_TERRAIN_SEG = 224;
inline constexpr int LEGACY_TERRAIN_SEG = 192;

// The terrain over the whole map: (seg + 1)² points on the map's height function with normals from its
// slope and UVs running 0..1 over the map, every triangle facing up.
Surface terrain_surface(const MapData& map, int seg);

// Two triangles per cell of a grid of `columns` x `rows` points stored row after row from `base`, each
// clockwise as seen from above (the renderer's front), given whether a step along a row followed by a
// step to the next row turns clockwise seen from above (`clockwise`).
void append_grid_triangles(std::vector<std::uint32_t>& indices, std::uint32_t base, int columns, int rows,
                           bool clockwise);

}  // namespace quarn
