/*
 * Hands the battle bare nodes in place of unit models and reads their visibility back for the
 * checks.
 */
#include "checks/headless_unit_models.h"

namespace quarn {

std::optional<bool> HeadlessUnitModels::shown(const ModelNode* node) {
  const auto* headless = dynamic_cast<const Node*>(node);
  // The cast gives null for a null node as well as for one of another class.
  if (headless == nullptr) return std::nullopt;
  return headless->visible();
}

std::unique_ptr<ModelNode> HeadlessUnitModels::model_holder(const UnitType&) { return std::make_unique<Node>(); }

std::shared_ptr<ModelMesh> HeadlessUnitModels::mesh_for(const UnitType&) { return nullptr; }

std::unique_ptr<ModelNode> HeadlessUnitModels::plain_node(std::shared_ptr<ModelMesh>) {
  return std::make_unique<Node>();
}

}  // namespace quarn
