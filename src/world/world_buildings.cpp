// The "buildings" stage: the city's buildings as one instanced box, a box per tier of each building,
// drawn with the building shader. A baked city is not read yet, so every map, the legacy one
// included, shows this box city.

#include "platform/render/material.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "sim/map_data.h"
#include "world/building_shell.h"
#include "world/outer_world.h"
#include "world/world.h"

namespace quarn {

namespace {

constexpr double DEFAULT_WINDOW_GLOW = 0.3;

}  // namespace

void World::_build_buildings() {
  if (!map_data) return;
  _build_fallback_city();
}

void World::_build_fallback_city() {
  const int count = map_data->building_count();
  if (count == 0) return;
  const double brightness = style_.number("bld_brightness", 1.0);
  struct Box {
    glm::mat4 transform;
    glm::vec4 color;
    glm::vec4 custom;
  };
  std::vector<Box> boxes;
  boxes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const BuildingRecord b = building_record(*map_data, i);
    const std::vector<ShellTier> tiers = shell_tiers(b.h);
    if (tiers.empty()) continue;
    const double base = map_data->gy(b.x, b.z) - SHELL_SINK;
    const ShellLook look = shell_look(*map_data, i, brightness);
    const glm::vec4 color(glm::vec3(look.facade), 1.0f);
    const glm::vec4 custom(glm::vec3(look.roof), static_cast<float>(style_alpha(look.style)));
    for (const ShellTier& tier : tiers) {
      const glm::vec3 centre(b.x, base + tier.bottom + tier.height / 2.0, b.z);
      const glm::vec3 size(b.w * tier.scale, tier.height, b.d * tier.scale);
      boxes.push_back({box_instance_transform(centre, size, static_cast<float>(b.rot)), color, custom});
    }
  }
  if (boxes.empty()) return;
  auto material = Material::make_shader("building");
  material->set_uniform("u_window_glow",
                        static_cast<float>(style_.number("window_glow", DEFAULT_WINDOW_GLOW)));
  auto instances = std::make_shared<MultiMesh>();
  instances->mesh = make_box_mesh({1.0f, 1.0f, 1.0f}, material);
  instances->set_instance_count(boxes.size());
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    instances->set_instance_transform(k, boxes[k].transform);
    instances->set_instance_color(k, boxes[k].color);
    instances->set_instance_custom(k, boxes[k].custom);
  }
  auto node = std::make_unique<MultiMeshInstance3D>("FallbackCity");
  node->multimesh = std::move(instances);
  node->cast_shadow = true;
  add_child(std::move(node));
}

}  // namespace quarn
