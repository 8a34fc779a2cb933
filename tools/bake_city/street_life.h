#pragma once

#include <string_view>

#include "bake_chunks.h"
#include "city_bake_style.h"

namespace quarn {

class MapData;

// How much street life was placed over the whole map.
struct StreetCounts {
  int cars = 0;
  int lamps = 0;
  int furniture = 0;
  int street_trees = 0;
};

// Street lamps, parked cars, street furniture and street trees along the map's roads, each into the
// chunk of its own position: lamps, cars and furniture on the props (building code 0), street trees on
// the trees. Stations along each road segment come from the position hash; the city's caps bound
// every kind over the whole map.
StreetCounts add_street_life(BakeChunks& chunks, const MapData& map, std::string_view city,
                             const CityBakeStyle& style);

}  // namespace quarn
