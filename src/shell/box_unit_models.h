#pragma once

#include <memory>

#include "sim/battle_services.h"

namespace quarn {

class Material;
class Mesh;

// The stand-in unit models of a battle with a world but no procedural models: one box per type, sized
// from its roster row and coloured by its side.
class BoxUnitModels : public UnitModelFactory {
 public:
  // A box mesh shared by every unit of one type.
  class BoxMesh : public ModelMesh {
   public:
    explicit BoxMesh(std::shared_ptr<Mesh> box) : mesh(std::move(box)) {}
    std::shared_ptr<Mesh> mesh;
  };

  BoxUnitModels();

  void set_scale(double unit_scale) override { scale_ = unit_scale; }
  std::unique_ptr<ModelNode> model_holder(const UnitType& type) override;
  std::shared_ptr<ModelMesh> mesh_for(const UnitType& type) override;
  std::unique_ptr<ModelNode> plain_node(std::shared_ptr<ModelMesh> mesh) override;

 private:
  std::shared_ptr<Material> material_;
  double scale_ = 3.2;
};

}  // namespace quarn
