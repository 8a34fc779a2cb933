#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

namespace quarn {

// One mount of a type: `parent` "turret" hangs it on the turret node, "hull" on `content`; the
// position is in model metres before the fit, in the parent's frame; the yaw turns the accessory's +z
// to face the way the mount does (outward on the sides).
struct MountSpec {
  std::string id;
  std::string parent;
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  std::vector<std::string> tags;
};

// Mount id to accessory id, applied in this order.
using AccessoryLoadout = std::vector<std::pair<std::string, std::string>>;

}  // namespace quarn
