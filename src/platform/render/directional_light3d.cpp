/*
 * Turns the node's placement and light settings into one plain item in the render list at each
 * gather, so later changes to the node show up at the next gather.
 */
#include "platform/render/directional_light3d.h"

#include "platform/render/render_list.h"

namespace quarn {

glm::vec3 DirectionalLight3D::direction_to_light() const {
  // The third column of the transform is the node's z axis in world space, and normalising it
  // removes any scale.
  return glm::normalize(glm::vec3(global_transform()[2]));
}

void DirectionalLight3D::gather(RenderList& list, const glm::mat4& global) {
  DirectionalLightItem item;
  item.direction = glm::normalize(glm::vec3(global[2]));
  item.radiance = color * energy;
  item.specular = specular;
  item.shadow = shadow_enabled;
  // Other counts drop to the nearest supported one below, and never under 1: 3 becomes 2, 9
  // becomes 4 and 0 becomes 1.
  item.splits = shadow_splits >= 4 ? 4 : shadow_splits >= 2 ? 2 : 1;
  item.max_distance = shadow_max_distance;
  item.split_offsets = shadow_split_offsets;
  item.blend_splits = shadow_blend_splits;
  item.bias = shadow_bias;
  item.normal_bias = shadow_normal_bias;
  list.directional_lights.push_back(item);
}

std::unique_ptr<Node3D> DirectionalLight3D::copy_node() const {
  auto copy = std::make_unique<DirectionalLight3D>();
  copy_placement_to(*copy);
  copy->color = color;
  copy->energy = energy;
  copy->specular = specular;
  copy->shadow_enabled = shadow_enabled;
  copy->shadow_splits = shadow_splits;
  copy->shadow_max_distance = shadow_max_distance;
  copy->shadow_split_offsets = shadow_split_offsets;
  copy->shadow_blend_splits = shadow_blend_splits;
  copy->shadow_bias = shadow_bias;
  copy->shadow_normal_bias = shadow_normal_bias;
  return copy;
}

}  // namespace quarn
