#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/mesh.h"
#include "world/building_shell.h"

namespace quarn {

// How one building's shell vertices are coded (BakedVertexCoding): its colours with the style alpha,
// its building code, and the base and height its UVs and height fraction count from.
struct ShellCoding {
  glm::vec4 facade{0.0f};
  glm::vec4 roof{0.0f};
  float code = 0.0f;
  double base = 0.0;
  double h = 1.0;

  static ShellCoding of(const ShellLook& look, int index, double base, double h);
};

// The building shells of one chunk written straight into flat arrays, in metres from the chunk's
// origin: per box the walls on +x, -x, +z and -z of its own frame, then the roof; no floor. Each
// rectangle is four vertices of its own (bottom-left, bottom-right, top-right, top-left seen from
// outside) and the triangles (0, 2, 1) and (0, 3, 2), clockwise seen from outside.
class ShellMesh {
 public:
  explicit ShellMesh(glm::dvec3 origin = glm::dvec3(0.0)) : origin_(origin) {}

  // A box of `size` (own x, height, own z) centred at the world point `centre`, turned by `rot`.
  void box(const glm::dvec3& centre, const glm::dvec3& size, double rot, const ShellCoding& coding);
  // The tier boxes of a building standing on `coding.base`; returns how many were written.
  int tiers(const BuildingRecord& building, const ShellCoding& coding);

  bool empty() const { return surface_.positions.empty(); }
  std::size_t vertex_count() const { return surface_.positions.size(); }
  // The arrays as one surface drawn with `material`; the mesh is left empty.
  Surface take(std::shared_ptr<Material> material);

 private:
  void rectangle(const glm::dvec3 corners[4], const glm::dvec3& normal, const glm::dvec2 uv[4],
                 const glm::vec4& color, const ShellCoding& coding);

  glm::dvec3 origin_;
  Surface surface_;
};

}  // namespace quarn
