/*
 * Adds a light to the frame's list, taking its world position from the matrix's translation column
 * and folding energy into the colour; a light with no energy or reach adds nothing.
 */
#include "platform/render/point_light3d.h"

#include "platform/render/render_list.h"

namespace quarn {

void PointLight3D::gather(RenderList& list, const glm::mat4& global) {
  if (energy <= 0.0f || range <= 0.0f) return;
  list.point_lights.push_back({glm::vec3(global[3]), color * energy, range, attenuation});
}

std::unique_ptr<Node3D> PointLight3D::copy_node() const {
  auto copy = std::make_unique<PointLight3D>();
  copy_placement_to(*copy);
  copy->color = color;
  copy->energy = energy;
  copy->range = range;
  copy->attenuation = attenuation;
  return copy;
}

}  // namespace quarn
