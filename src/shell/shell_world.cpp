/*
 * Moves a scene model's subtree under the world once; other model kinds and repeated attaches
 * change nothing.
 */
#include "shell/shell_world.h"

#include "shell/scene_model_node.h"

namespace quarn {

void ShellWorld::attach_model(ModelNode& node) {
  auto* scene = dynamic_cast<SceneModelNode*>(&node);
  if (!scene) return;
  if (std::unique_ptr<Node3D> taken = scene->take_node()) add_child(std::move(taken));
}

}  // namespace quarn
