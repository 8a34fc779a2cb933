#pragma once

#include <string>

#include "world/baked_city.h"

namespace quarn {

class MapData;

// What the far meshes added to a baked city, for the tool's line.
struct FarCounts {
  int bld_chunks = 0;
  int tree_chunks = 0;
  std::size_t bld_verts = 0;
  std::size_t tree_verts = 0;
  int skipped = 0;  // buildings whose cell has no listed chunk
};

// Gives every listed chunk of `city` its far meshes (the bare tier boxes of its buildings, coded like
// the shells; an eight-sided blob per map tree) and sets version 2.
FarCounts add_far_meshes(BakedCity& city, const MapData& map, const std::string& city_id);

}  // namespace quarn
