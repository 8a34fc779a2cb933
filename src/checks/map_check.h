#pragma once

namespace quarn {

class CheckSession;

// MAPTEST: the mesh builder's winding, then every packaged city map with its grids, its whole world,
// paths, spawns, two battles and the tutorial and defender set-ups, one line per map.
void run_maptest(CheckSession& session);

}  // namespace quarn
