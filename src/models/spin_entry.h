#pragma once

#include <glm/glm.hpp>

#include "platform/ref.h"
#include "platform/render/node3d.h"

namespace quarn {

// A rotor or propeller of a model. The turn is kept as an angle below 2 pi and the node's rotation is
// rebuilt from it and the rest pose each tick, so a long match cannot skew the rotor.
struct SpinEntry {
  Ref<Node3D> node;
  glm::vec3 axis{0.0f, 1.0f, 0.0f};  // in the content frame; normalised before use
  double speed = 0.0;                // rad/s, signed, right-hand rule
  bool var_speed = false;            // scales with the unit's speed
  double angle = 0.0;
  glm::mat3 rest{1.0f};
};

}  // namespace quarn
