#pragma once

#include <memory>

#include "platform/render/environment.h"
#include "platform/render/node3d.h"
#include "platform/render/render_list.h"

namespace quarn {

// Puts an Environment into the scene; the first visible one in tree order sets the frame's look.
class WorldEnvironment : public Node3D {
 public:
  using Node3D::Node3D;

  std::shared_ptr<Environment> environment;

  void gather(RenderList& list, const glm::mat4& /*global*/) override {
    if (list.environment == nullptr) list.environment = environment.get();
  }
  std::unique_ptr<Node3D> copy_node() const override {
    auto copy = std::make_unique<WorldEnvironment>();
    copy_placement_to(*copy);
    copy->environment = environment;
    return copy;
  }
};

}  // namespace quarn
