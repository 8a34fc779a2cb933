#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "platform/render/node3d.h"
#include "sim/battle_services.h"

namespace quarn {

class MapData;

// The world style's keys that the root reads for post-processing, render scale and ambience.
struct ShellWorldStyle {
  double post_strength = 0.0;
  double post_contrast = 1.0;
  double post_saturation = 1.0;
  double post_vignette = 0.0;
  double post_grain = 0.0;
  glm::vec3 post_shadow{1.0f};
  glm::vec3 post_highlight{1.0f};
  double fx_scale = 1.0;
  std::string time_preset = "default";
};

// The rendered world as the root hosts it: a 3D node under the root that the battle reaches as its
// WorldService. With `defer_build` its ready callback only composes the style and the root builds it
// step by step; otherwise it builds every step when it becomes ready.
class ShellWorld : public Node3D, public WorldService {
 public:
  // The twelve build steps, in the order the root calls them.
  static constexpr std::string_view STEPS[] = {"environment",     "ground",         "roads",     "props",
                                               "buildings",       "roof_equipment", "trees",     "signs",
                                               "hero_billboards", "neon_spill",     "landmarks", "debris"};

  ShellWorld() : Node3D("World") {}

  // Set before the world enters the tree.
  const MapData* map_data = nullptr;
  bool defer_build = false;

  // Builds one step; an unknown name does nothing.
  virtual void build_step(std::string_view name) = 0;
  virtual ShellWorldStyle style_keys() const = 0;
  // Recomposes the style with another time of day and applies it to the running scene (city maps).
  virtual void apply_time_preset(std::string_view /*preset*/) {}
  // A scene model's subtree goes under the world, which owns it from then on.
  void attach_model(ModelNode& node) override;
};

}  // namespace quarn
