/*
 * Copies a builder's parallel arrays into one surface, adding a custom vec4 per vertex, and hands
 * it to a new mesh.
 */
#include "models/model_mesh.h"

#include "models/mb.h"
#include "platform/render/mesh.h"

namespace quarn {

std::shared_ptr<Mesh> triangle_mesh(const MB& builder, const std::shared_ptr<Material>& material,
                                    const glm::mat4& to_model, bool model_frame) {
  auto mesh = std::make_shared<Mesh>();
  if (builder.empty()) return mesh;
  Surface surface;
  surface.positions = builder.positions();
  surface.normals = builder.normals();
  surface.colors = builder.colours();
  surface.custom.reserve(surface.positions.size());
  const float frame = model_frame ? 1.0f : 0.0f;
  // Only the custom copy is transformed; the drawn positions stay in the builder's space. The 1.0f
  // lets to_model's translation take effect.
  for (const glm::vec3& p : surface.positions) surface.custom.emplace_back(glm::vec3(to_model * glm::vec4(p, 1.0f)), frame);
  surface.material = material;
  (void)mesh->add_surface(std::move(surface));
  return mesh;
}

}  // namespace quarn
