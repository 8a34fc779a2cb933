#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>

#include "geom/mesh_builder.h"

namespace quarn {

class Mesh;

// The finishes a prop is made of: each becomes one surface with a material of its own.
enum class Finish { Paint, Trim, Glass, Rubber, Metal, Lamp, Count };

// A prop model authored in metres, forward along +z and standing on y = 0; the world scales each
// model by a fixed factor, so the file holds it divided by that factor.
class PropModel {
 public:
  explicit PropModel(glm::vec3 world_scale = glm::vec3(1.0f)) : scale_(world_scale) {}

  MeshBuilder& operator[](Finish finish) { return parts_[static_cast<std::size_t>(finish)]; }

  // A box of `size` centred at `centre`, turned by `yaw`; colours sRGB-encoded.
  void box(Finish finish, glm::vec3 centre, glm::vec3 size, glm::vec3 srgb, float yaw = 0.0f);
  void cylinder(Finish finish, glm::vec3 from, glm::vec3 to, float r0, float r1, int sides, glm::vec3 srgb,
                bool caps = true);
  // A block whose bottom runs z0..z1 at half width hw0 and top z2..z3 at half width hw1, between
  // heights y0 and y1, centred on x = 0: car cabins and bonnets.
  void slanted(Finish finish, float y0, float y1, float z0, float z1, float z2, float z3, float hw0, float hw1,
               glm::vec3 srgb);

  // The mesh with a surface per finish that holds triangles, divided by the world scale.
  std::shared_ptr<Mesh> mesh() const;
  std::size_t triangle_count() const;

 private:
  glm::vec3 scale_;
  std::array<MeshBuilder, static_cast<std::size_t>(Finish::Count)> parts_;
};

}  // namespace quarn
