#pragma once

#include <glm/glm.hpp>

#include "models/mb.h"
#include "models/palette.h"
#include "platform/render/node3d.h"

namespace quarn {

// Pieces the aircraft builders share.

// A plain node at a position under the content (a rotor or propeller, which its meshes turn about).
Node3D* part_node(Node3D& content, const char* name, const glm::vec3& position);

// A wheel on an axle along x: rubber tyre and a metal hub face on each side.
void gear_wheel(MB& b, const glm::vec3& centre, float r, float width, const Palette& P);
// A slab standing on `foot` (a fin, a tail surface), turned by the Euler angles about its foot; the
// cap colour, when its alpha is above 0, edges its top.
void standing_slab(MB& b, const glm::vec3& foot, const glm::vec3& size, const glm::vec3& rotation,
                   const glm::vec4& colour, const glm::vec4& cap = glm::vec4(0.0f));
// The point `up` metres up a slab standing on `foot`, turned like it.
glm::vec3 up_the_slab(const glm::vec3& foot, float up, const glm::vec3& rotation);

}  // namespace quarn
