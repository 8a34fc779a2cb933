#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/json_util.h"

namespace quarn {

class MapData;
class Rng;

// One entry of the map's sign zones; sizes the reader did not find keep their defaults.
struct SignZone {
  double x = 0.0;
  double z = 0.0;
  double r = 200.0;  // the neon spill reads a missing radius as 220
  bool has_r = false;
  int count = 30;
  std::vector<glm::vec3> colors;

  // Entries that are not objects are skipped.
  static std::vector<SignZone> read(const Json& zones);
};

// A glowing panel or billboard: a unit box scaled to `size` (width, height, depth) in its own frame,
// turned by `yaw` about +y (its depth along (sin yaw, 0, cos yaw)) and placed at `centre`.
struct SignInstance {
  glm::vec3 centre;
  glm::vec3 size;
  float yaw = 0.0f;
  glm::vec3 color;
  int building = 0;

  glm::mat4 transform() const;
};

// Where the entertainment districts' signs hang, from the map's buildings and the position hash.
struct SignLayout {
  // Small panels on building walls; `rng` is the world's generator (one draw per zone).
  static std::vector<SignInstance> wall_signs(const MapData& map, const std::vector<SignZone>& zones, Rng& rng);
  // The large billboards, blade signs and roof billboards around each zone centre.
  static std::vector<SignInstance> hero_billboards(const MapData& map, const std::vector<SignZone>& zones);
};

}  // namespace quarn
