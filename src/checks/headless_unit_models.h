#pragma once

#include <memory>
#include <optional>

#include "sim/battle_services.h"

namespace quarn {

// Unit model nodes of a battle without a world: they draw nothing and only keep their visibility,
// which the check runs read.
class HeadlessUnitModels : public UnitModelFactory {
 public:
  class Node : public ModelNode {
   public:
    void place(double, double, double, double) override {}
    void set_visible(bool visible) override { visible_ = visible; }
    bool visible() const { return visible_; }

   private:
    bool visible_ = true;
  };

  // Whether the unit's model node is one of these and shown; nothing without such a node.
  static std::optional<bool> shown(const ModelNode* node);

  void set_scale(double) override {}
  std::unique_ptr<ModelNode> model_holder(const UnitType& type) override;
  std::shared_ptr<ModelMesh> mesh_for(const UnitType& type) override;
  std::unique_ptr<ModelNode> plain_node(std::shared_ptr<ModelMesh> mesh) override;
};

}  // namespace quarn
