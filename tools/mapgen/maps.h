#pragma once

#include <cstddef>

#include "ground_painter.h"
#include "map_builder.h"

namespace quarn {

// Each fills a fresh 20 km map and returns the colours of its ground image.
GroundLook build_manhattan(MapBuilder& map);
GroundLook build_tokyo(MapBuilder& map);
GroundLook build_sanfrancisco(MapBuilder& map);
// The counts the battle's rule checks expect of the older built-in map.
inline constexpr std::size_t LEGACY_BUILDINGS = 3382;
inline constexpr std::size_t LEGACY_ROADS = 697;

// The older built-in map: raw heights relative to 1800 m with 1.5 times exaggeration, no meta block.
GroundLook build_legacy(MapBuilder& map);

}  // namespace quarn
