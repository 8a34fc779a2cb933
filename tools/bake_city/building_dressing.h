#pragma once

#include "bake_chunks.h"
#include "city_bake_style.h"

namespace quarn {

class MapData;

// Bakes building `index` of the map into the chunk holding its centre: its shells (podium and tiers)
// and, on the props with its building code, its trims and roof gear. Fire escapes only where
// `fire_escapes` (Manhattan). Returns the shell boxes written (0 for a building of 0.5 m or less).
int bake_building(BakeChunks& chunks, const MapData& map, int index, const CityBakeStyle& style,
                  bool fire_escapes);

}  // namespace quarn
