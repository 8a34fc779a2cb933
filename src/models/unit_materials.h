#pragma once

#include <memory>

namespace quarn {

class Material;

// A material of the unit shader: u_camo the camouflage over paint, u_dirt the grime toward the ground,
// u_charred the burnt look. Its front faces are the outward (b - a) x (c - a) order of the model
// builder, the opposite of the world's.
std::shared_ptr<Material> make_unit_pbr(float camo, float dirt, float charred);

// The material on every model mesh (made on first use, shared for the process).
const std::shared_ptr<Material>& unit_material();
// The wreck override of make_wreck (made on first use, shared for the process).
const std::shared_ptr<Material>& wreck_material();

}  // namespace quarn
