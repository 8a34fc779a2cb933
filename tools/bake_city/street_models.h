#pragma once

#include <string_view>

#include "bake_chunks.h"

namespace quarn {

// The street-life models of a city, built into a chunk at a world point (the lifted ground point) and
// turned so that their forward is (sin yaw, 0, cos yaw).
class StreetModels {
 public:
  StreetModels(std::string_view city, glm::vec4 lamp_color);

  // Pole, foot, and an arm and head reaching back over the road (against forward).
  void lamp(BakeChunk& chunk, const glm::dvec3& at, double yaw) const;
  // A parked car in the city's colours picked by `color_pick` (0..1); taxis get a roof sign.
  void car(BakeChunk& chunk, const glm::dvec3& at, double yaw, double color_pick) const;
  // The city's furniture kind picked by `kind_pick`, varied by `variant` (both 0..1).
  void furniture(BakeChunk& chunk, const glm::dvec3& at, double yaw, double kind_pick, double variant) const;
  // Into the chunk's trees: trunk and two crowns, colours times `tint`.
  void street_tree(BakeChunk& chunk, const glm::dvec3& at, double scale, double tint) const;

 private:
  enum class Palette { Manhattan, Tokyo, Other };
  Palette palette_;
  glm::vec4 lamp_color_;
};

}  // namespace quarn
