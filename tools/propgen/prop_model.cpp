/*
 * Collects a prop's coloured boxes, cylinders and tapered blocks in one mesh builder per finish,
 * then bakes them into a single mesh. The shape methods turn their sRGB colour into linear and
 * append to the builder their finish selects. mesh() reads those builders, undoes the world scale
 * and gives each filled one its own surface and material.
 */
#include "prop_model.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "world/world_style.h"

namespace quarn {

namespace {

glm::vec4 linear(glm::vec3 srgb) { return {srgb_to_linear(srgb), 1.0f}; }

std::shared_ptr<Material> material_of(Finish finish) {
  switch (finish) {
    case Finish::Paint: return Material::make_pbr(0.32f, 0.45f);
    case Finish::Trim: return Material::make_pbr(0.75f, 0.05f);
    case Finish::Glass: return Material::make_pbr(0.06f, 0.3f);
    case Finish::Rubber: return Material::make_pbr(0.92f, 0.0f);
    case Finish::Metal: return Material::make_pbr(0.38f, 0.85f);
    case Finish::Lamp: return Material::make_unshaded();
    case Finish::Count: break;
  }
  return nullptr;
}

}  // namespace

void PropModel::box(Finish finish, glm::vec3 centre, glm::vec3 size, glm::vec3 srgb, float yaw) {
  (*this)[finish].add_box(centre, size, MeshBuilder::yaw_rotation(yaw), linear(srgb));
}

void PropModel::cylinder(Finish finish, glm::vec3 from, glm::vec3 to, float r0, float r1, int sides,
                         glm::vec3 srgb, bool caps) {
  (*this)[finish].add_cylinder(from, to, r0, r1, sides, linear(srgb), MeshBuilder::DERIVED_COLOR, caps);
}

void PropModel::slanted(Finish finish, float y0, float y1, float z0, float z1, float z2, float z3, float hw0,
                        float hw1, glm::vec3 srgb) {
  // Corners run counter-clockwise seen from outside, which needs y0 < y1, z0 < z1 and z2 < z3;
  // swapping a pair turns faces inward. No bottom quad is added, so the block is open from below.
  MeshBuilder& b = (*this)[finish];
  const glm::vec4 c = linear(srgb);
  const glm::vec3 b0(-hw0, y0, z0), b1(hw0, y0, z0), b2(hw0, y0, z1), b3(-hw0, y0, z1);
  const glm::vec3 t0(-hw1, y1, z2), t1(hw1, y1, z2), t2(hw1, y1, z3), t3(-hw1, y1, z3);
  b.add_quad_solid(t0, t3, t2, t1, c);  // top
  b.add_quad_solid(b3, b2, t2, t3, c);  // front (+z)
  b.add_quad_solid(b1, b0, t0, t1, c);  // back
  b.add_quad_solid(b2, b1, t1, t2, c);  // right (+x)
  b.add_quad_solid(b0, b3, t3, t0, c);  // left
}

std::shared_ptr<Mesh> PropModel::mesh() const {
  auto mesh = std::make_shared<Mesh>();
  // Each scale component must be nonzero. With a scale of 2, a vertex authored at 3 m is stored at
  // 1.5 and the world brings it back to 3.
  const glm::vec3 inverse = 1.0f / scale_;
  for (std::size_t f = 0; f < parts_.size(); ++f) {
    if (parts_[f].is_empty()) continue;
    for (const CpuSurface& cpu : parts_[f].build_mesh().surfaces) {
      Surface surface;
      surface.positions.reserve(cpu.positions.size());
      for (const glm::vec3& p : cpu.positions) surface.positions.push_back(p * inverse);
      // Normals under a scale by 1/s turn with s, then renormalise.
      for (const glm::vec3& n : cpu.normals) surface.normals.push_back(glm::normalize(n * scale_));
      surface.colors = cpu.colors;
      surface.indices = cpu.indices;
      // A builder's index is its finish's enum value, so this cast picks the matching material;
      // the loop stops below Count, so the null case isn't reached.
      surface.material = material_of(static_cast<Finish>(f));
      mesh->add_surface(std::move(surface));
    }
  }
  return mesh;
}

std::size_t PropModel::triangle_count() const {
  std::size_t count = 0;
  for (const MeshBuilder& part : parts_) count += part.idx().size() / 3;
  return count;
}

}  // namespace quarn
