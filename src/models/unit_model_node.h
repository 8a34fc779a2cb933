#pragma once

#include <memory>

#include "models/unit_model.h"
#include "shell/scene_model_node.h"

namespace quarn {

// The battle's handle on a unit model: the scene node that the world attaches, animated each tick
// and turned into a wreck when the unit dies.
class UnitModelNode : public SceneModelNode {
 public:
  explicit UnitModelNode(std::unique_ptr<UnitModel> model);

  bool offers_tick_view() const override { return true; }
  void tick_view(double dt, double aim, double speed, double recoil) override;
  bool offers_make_wreck() const override { return true; }
  void make_wreck() override;

  // Nothing once the model was freed.
  UnitModel* model() const { return model_.get(); }

 private:
  Ref<UnitModel> model_;
};

}  // namespace quarn
