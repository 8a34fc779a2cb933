#pragma once

#include <string>

#include "street_life.h"
#include "world/baked_city.h"

namespace quarn {

class MapData;

// A city baked in memory, with the figures of its lines.
struct CityBake {
  BakedCity city;
  StreetCounts street;
  int buildings = 0;  // entries of the packed list, skipped ones included
  int tier_boxes = 0;
  std::size_t verts = 0;  // in all written meshes
};

// Shells, trims and roof gear of every building, the map trees and the street life, chunked and coded
// for the world (version 1: no far meshes yet).
CityBake bake_city(const MapData& map, const std::string& city);

}  // namespace quarn
