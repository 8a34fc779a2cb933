#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "geom/mesh_builder.h"

namespace quarn {

// What a ruin is built from: one building of the map's packed list.
struct RuinBuilding {
  int index = 0;   // the building's position in the packed list
  double x = 0.0;  // centre
  double z = 0.0;
  double w = 0.0;  // along the footprint's own x axis
  double d = 0.0;  // along its own z axis
  double rot = 0.0;
  double h = 0.0;
  std::optional<glm::vec3> facade;  // RGB 0..1; absent when the map has no colour for the building
  double ground_y = 0.0;            // ground height at the centre
};

// The heap of boxes left by a destroyed building, in world coordinates. Vertex alpha is the ruin
// shader's material code: STRUCTURE_CODE on walls, slabs, cores, rebar and grey pads, RUBBLE_CODE on
// loose rubble.
struct RuinMesh {
  static constexpr float STRUCTURE_CODE = 0.12f;
  static constexpr float RUBBLE_CODE = 0.95f;
  static constexpr int MAX_BOXES = 170;

  CpuMesh mesh;
  int box_count = 0;
};

// Builds the ruin from the building alone, with a generator seeded from it, so every client and every
// moment of the match give the same ruin.
RuinMesh build_ruin_mesh(const RuinBuilding& building);

}  // namespace quarn
