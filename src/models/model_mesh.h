#pragma once

#include <glm/glm.hpp>
#include <memory>

namespace quarn {

class Material;
class MB;
class Mesh;

// One triangle-list surface of a builder's triangles drawn with `material`; each vertex's custom vec4
// holds its position carried by `to_model` into the model's frame, with w = 1 when that frame is the
// model's own (where the unit shader's grime measures height from the ground) and 0 when it is only
// the part's. An empty builder gives a mesh without surfaces.
std::shared_ptr<Mesh> triangle_mesh(const MB& builder, const std::shared_ptr<Material>& material,
                                    const glm::mat4& to_model, bool model_frame);

}  // namespace quarn
