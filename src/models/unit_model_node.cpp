/*
 * Passes ownership of a unit model to the scene-node base and keeps a typed reference to it,
 * through which ticks and the wreck change are forwarded while the model exists.
 */
#include "models/unit_model_node.h"

#include "models/unit_materials.h"

namespace quarn {

namespace {

std::unique_ptr<Node3D> as_scene_node(std::unique_ptr<UnitModel> model) { return model; }

}  // namespace

// The base is initialised before model_, so node() can already be asked for the model here.
UnitModelNode::UnitModelNode(std::unique_ptr<UnitModel> model)
    : SceneModelNode(as_scene_node(std::move(model))), model_(dynamic_cast<UnitModel*>(node())) {}

void UnitModelNode::tick_view(double dt, double aim, double speed, double recoil) {
  if (UnitModel* shown = model()) shown->tick_view(dt, aim, speed, recoil);
}

void UnitModelNode::make_wreck() {
  if (UnitModel* shown = model()) shown->make_wreck(wreck_material());
}

}  // namespace quarn
