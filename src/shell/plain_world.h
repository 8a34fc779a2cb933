#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ref.h"
#include "shell/shell_world.h"

namespace quarn {

class Material;
class MeshInstance3D;

// The stand-in world of a build without the rendered battlefield: the height grid as ground with its
// water tinted, the packed buildings as boxes, a ring of posts per objective coloured by its owner, and
// a sun and sky.
class PlainWorld : public ShellWorld {
 public:
  PlainWorld();

  void ready() override;
  void build_step(std::string_view name) override;
  ShellWorldStyle style_keys() const override { return {}; }

  void build_objectives(const std::vector<Objective>& objectives) override;
  void set_objective_owner(std::string_view objective_id, int owner, int viewer_side) override;
  void attach_model(ModelNode& node) override;
  void add_wreck_box(double x, double y, double z, double w, double h, double d, double facing) override;
  std::unique_ptr<ModelNode> build_model(const std::vector<ModelPart>& parts) override;
  void release_model(ModelNode& node) override;

  // The marker colour of an objective: green when the viewer's side holds it, else red.
  static glm::vec4 owner_color(int owner, int viewer_side);

 private:
  void build_environment();
  void build_ground();
  void build_buildings();

  std::shared_ptr<Material> lit_;
  std::map<std::string, Ref<MeshInstance3D>, std::less<>> markers_;
  Ref<Node3D> marker_root_;
};

}  // namespace quarn
