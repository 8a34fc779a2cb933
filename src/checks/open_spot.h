#pragma once

#include "sim/footprint.h"

namespace quarn {

class CoverGrid;
class MapData;

// Open ground near (cx, cz): no building within 6 m, coordinates kept 200 m to 19800 m.
// The centre itself, unchanged, when no candidate is open.
GroundPoint find_open_spot(const CoverGrid& cover, double cx, double cz);

// Open dry ground near (cx, cz): no building within 4 m, no water, coordinates kept 200 m to
// max(300, map_size - 300). The centre itself, unchanged, when no candidate is open.
GroundPoint support_open_spot(const CoverGrid& cover, const MapData& map, double map_size, double cx, double cz);

}  // namespace quarn
