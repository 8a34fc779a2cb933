#pragma once

#include <memory>

#include "models/unit_mesh.h"
#include "platform/render/node3d.h"
#include "platform/render/rgba_image.h"
#include "sim/unit_type.h"

namespace quarn {

class Camera3D;
class DirectionalLight3D;
class Environment;
class Renderer;

namespace pictures {

// The card picture of a roster type: its model as the battle builds it (the type's silhouette while its
// family has no model), at the map's unit scale, from a three-quarter view ahead, to the right and above,
// standing on a dark ground under a low key light and a cool rim light, framed to fill a 16:9 view.
class UnitCard {
 public:
  UnitCard();
  ~UnitCard();
  UnitCard(const UnitCard&) = delete;
  UnitCard& operator=(const UnitCard&) = delete;

  // Drawn at twice the size and halved, then graded.
  RgbaImage draw(Renderer& renderer, const UnitType& type, int width, int height);

 private:
  void frame(const Node3D& model, float aspect);

  UnitMesh models_;
  std::unique_ptr<Node3D> root_;
  std::shared_ptr<Environment> environment_;
  Node3D* ground_ = nullptr;
  DirectionalLight3D* sun_ = nullptr;
  Camera3D* camera_ = nullptr;
};

}  // namespace pictures
}  // namespace quarn
