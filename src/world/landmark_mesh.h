#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "core/json_util.h"
#include "geom/mesh_builder.h"

namespace quarn {

class MapData;

// One entry of the map's landmark list, with the kind's default sizes where the entry gives none.
struct Landmark {
  std::string kind;
  double x = 0.0;
  double z = 0.0;
  double w = 0.0;
  double d = 0.0;
  double h = 0.0;
  double rot = 0.0;

  // Nothing for an entry that is not an object or whose kind is not a landmark.
  static std::optional<Landmark> read(const Json& entry);
};

// The window look of a landmark's facade material.
struct LandmarkFacade {
  float style;
  float lit;
  float win_w;
  float floor_h;
};

// A landmark's mesh (world coordinates) and how it is drawn: the facade shader with `facade`, or the
// plain lit material of the bridge (roughness 0.55, metallic 0.22, colours linear).
struct LandmarkModel {
  MeshBuilder mesh;
  std::optional<LandmarkFacade> facade;
};

// The models of famous structures: towers from stacked boxes, layers and cylinders; the bridge along
// the map's longest special road. Parts with alpha 0 are the facade shader's plain metal and stone
// (spires, masts, crowns, floor bands), never transparency.
struct LandmarkMesh {
  // Nothing when the kind has no builder or the bridge finds no usable road.
  static std::optional<LandmarkModel> build(const Landmark& landmark, const MapData& map);
  static glm::vec4 steel_top_col() { return {0.7f, 0.72f, 0.76f, 1.0f}; }
  // The bridge alone, along the longest of `special_roads` ({pts: [[x, z], ...]} each).
  static std::optional<LandmarkModel> golden_gate(const Json& special_roads, const MapData& map);
};

}  // namespace quarn
