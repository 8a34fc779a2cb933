#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace quarn {

class Node3D;

namespace pictures {

// Battle dressing that the pictures stage in a city: a smoke column over a fire and a searchlight beam.
// Both are deterministic: the smoke's puffs come from a generator seeded by the caller.

// A fire at `base` (on the ground) whose smoke rises and leans with `wind` (metres per second, x and z);
// `dark_sky` picks the night's sooty smoke lit from below over the day's grey.
void add_smoke_column(Node3D& parent, glm::vec3 base, glm::vec2 wind, bool dark_sky, std::uint64_t seed);

// A beam from `base` along `direction` (any length) for `length` metres, widening to `radius`.
void add_searchlight(Node3D& parent, glm::vec3 base, glm::vec3 direction, float length, float radius,
                     glm::vec3 color);

}  // namespace pictures
}  // namespace quarn
