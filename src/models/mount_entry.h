#pragma once

#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/render/node3d.h"

namespace quarn {

// An accessory mount of a model: `parent` is "turret" or "hull".
struct MountEntry {
  std::string id;
  Ref<Node3D> node;
  std::vector<std::string> tags;
  std::string parent;
};

}  // namespace quarn
