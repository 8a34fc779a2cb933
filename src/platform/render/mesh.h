#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/result.h"
#include "platform/render/aabb.h"
#include "platform/render/material.h"

namespace quarn {

// One triangle list of a mesh. Every attribute array is empty or holds one entry per vertex; indices
// are empty (three vertices per triangle) or three per triangle. The colour's alpha is passed to the
// material as it is: some materials read it as a code, not as opacity.
struct Surface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uv0;
  std::vector<glm::vec2> uv2;
  std::vector<glm::vec4> custom;
  std::vector<std::uint32_t> indices;
  std::shared_ptr<Material> material;

  std::size_t triangle_count() const { return (indices.empty() ? positions.size() : indices.size()) / 3; }
  Result validate() const;
};

// A GPU-side copy of one surface, created and refreshed by the renderer.
struct GpuSurface {
  unsigned vertex_array = 0;
  unsigned vertex_buffer = 0;
  unsigned index_buffer = 0;
  std::uint64_t revision = 0;
  bool empty() const { return vertex_array == 0; }
};

// Triangle surfaces with CPU-side bounds, usable (and measurable) before any upload.
class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Refuses a surface whose arrays disagree in length or whose indices leave the vertex range.
  Result add_surface(Surface surface);
  // Replaces a surface's contents (dynamic meshes rebuilt each frame); an out-of-range index refuses.
  Result set_surface(std::size_t index, Surface surface);
  // Like set_surface, but hands the old contents back in `surface`, so that a mesh rebuilt every
  // frame can reuse their storage; on a refusal `surface` is left as it was.
  Result swap_surface(std::size_t index, Surface& surface);
  void clear();

  std::size_t surface_count() const { return surfaces_.size(); }
  // A surface's arrays; empty once released after upload (its material stays).
  const Surface& surface(std::size_t index) const { return surfaces_[index]; }
  // Vertices and indices of a surface as added, also after its arrays were released.
  std::size_t surface_vertex_count(std::size_t index) const { return counts_[index].vertices; }
  std::size_t surface_index_count(std::size_t index) const { return counts_[index].indices; }
  void set_surface_material(std::size_t index, std::shared_ptr<Material> material);
  std::uint64_t surface_revision(std::size_t index) const { return revisions_[index]; }
  std::size_t triangle_count() const;

  // The bounds of every surface's positions (empty box for an empty mesh), worked out when first asked
  // for after a change.
  const Aabb& aabb() const;

  // Static meshes drawn by one renderer: the renderer uploads every surface the first time the mesh is
  // in its scene (in view or not) and frees the surface's CPU arrays. Set before the first draw; a
  // later set_surface refills them (and they go again after its upload).
  bool release_after_upload = false;

  // Renderer bookkeeping.
  std::vector<GpuSurface>& gpu_surfaces() { return gpu_; }
  // Frees a surface's arrays, keeping its counts, bounds and material.
  void release_arrays(std::size_t index);

 private:
  // What a surface keeps when its arrays are released; its bounds are worked out when first needed.
  struct Counts {
    std::size_t vertices = 0;
    std::size_t indices = 0;
    mutable std::optional<Aabb> bounds;

    static Counts of(const Surface& surface);
  };
  const Aabb& surface_bounds(std::size_t index) const;
  std::vector<Surface> surfaces_;
  std::vector<Counts> counts_;
  std::vector<std::uint64_t> revisions_;
  std::uint64_t next_revision_ = 1;
  mutable Aabb aabb_;
  mutable bool aabb_stale_ = false;
  std::vector<GpuSurface> gpu_;
};

}  // namespace quarn
