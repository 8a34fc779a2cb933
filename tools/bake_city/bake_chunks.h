#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>

#include "geom/mesh_builder.h"
#include "world/baked_city.h"
#include "world/shell_mesh.h"

namespace quarn {

// One grid cell of the bake: its shells, its props (trims, roof gear and street life, with building
// codes) and its trees, all in metres from its origin.
struct BakeChunk {
  explicit BakeChunk(const glm::dvec3& at) : origin(at), bld(at) { props.use_uv2 = true; }

  glm::dvec3 origin;
  ShellMesh bld;
  MeshBuilder props;
  MeshBuilder trees;

  // A world point in the chunk's own metres.
  glm::vec3 local(const glm::dvec3& world) const { return glm::vec3(world - origin); }
};

// The 8 x 8 chunks over a map of side `size_m`, in grid order (row by row in z).
class BakeChunks {
 public:
  explicit BakeChunks(double size_m);

  double chunk_size() const { return chunk_size_; }
  // The chunk holding a ground point (cut toward zero, clamped to the grid).
  BakeChunk& at(double x, double z);
  BakeChunk& operator[](std::size_t cell) { return *chunks_[cell]; }
  static constexpr std::size_t size() { return BakedCity::MAX_CHUNKS; }

 private:
  double chunk_size_;
  std::array<std::unique_ptr<BakeChunk>, BakedCity::MAX_CHUNKS> chunks_;
};

// A builder's triangles as one indexed surface with equal corners shared, drawn with `material`.
Surface welded_surface(const MeshBuilder& builder, std::shared_ptr<Material> material);

}  // namespace quarn
