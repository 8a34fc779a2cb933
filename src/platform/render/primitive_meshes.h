#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/mesh.h"

namespace quarn {

// A quad in the xy plane facing +z, centred on the origin, with UVs (0, 0) at the top left.
std::shared_ptr<Mesh> make_quad_mesh(glm::vec2 size = {1.0f, 1.0f},
                                     std::shared_ptr<Material> material = nullptr);
// A box centred on the origin with a normal per face and UVs running 0..1 over each face.
std::shared_ptr<Mesh> make_box_mesh(glm::vec3 size = {1.0f, 1.0f, 1.0f},
                                    std::shared_ptr<Material> material = nullptr);

}  // namespace quarn
