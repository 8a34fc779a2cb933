#pragma once

#include <memory>

#include "geom/mesh_builder.h"
#include "platform/ref.h"
#include "platform/render/node3d.h"
#include "sim/battle_services.h"

namespace quarn {

class Material;
class Mesh;

// A model node of the battle that owns a 3D subtree: the subtree is held here until a world attaches
// it, then the world's scene owns it and this keeps a weak handle; releasing the model node frees the
// subtree at the end of the frame.
class SceneModelNode : public ModelNode {
 public:
  explicit SceneModelNode(std::unique_ptr<Node3D> node);
  ~SceneModelNode() override;

  void place(double x, double y, double z, double facing) override;
  void set_visible(bool visible) override;
  void set_scale(double factor) override;

  Node3D* node() const;
  // Hands the subtree to its new parent; nothing once it was handed over.
  std::unique_ptr<Node3D> take_node() { return std::move(owned_); }

 private:
  std::unique_ptr<Node3D> owned_;
  Ref<Node3D> attached_;
};

// A GPU mesh of a built CPU mesh, every surface drawn with `material`.
std::shared_ptr<Mesh> upload_mesh(const CpuMesh& built, const std::shared_ptr<Material>& material);

}  // namespace quarn
