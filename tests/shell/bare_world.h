#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "shell/scene_model_node.h"
#include "shell/shell_world.h"

namespace quarn {

// A world that draws nothing and hosts the models the battle hands it, so that the root runs without
// the world layer above it.
class BareWorld : public ShellWorld {
 public:
  void build_step(std::string_view) override {}
  ShellWorldStyle style_keys() const override { return {}; }
  void build_objectives(const std::vector<Objective>&) override {}
  void set_objective_owner(std::string_view, int, int) override {}
  void attach_model(ModelNode& node) override {
    auto* scene = dynamic_cast<SceneModelNode*>(&node);
    if (!scene) return;
    if (std::unique_ptr<Node3D> taken = scene->take_node()) add_child(std::move(taken));
  }
};

}  // namespace quarn
