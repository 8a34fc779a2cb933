#pragma once

#include <memory>

#include "sim/battle_services.h"

namespace quarn {

class Mesh;

// The box-only mesh of a type, shared by every plain node that shows it.
class PlainModelMesh : public ModelMesh {
 public:
  explicit PlainModelMesh(std::shared_ptr<Mesh> built) : mesh(std::move(built)) {}
  std::shared_ptr<Mesh> mesh;
};

}  // namespace quarn
