/*
 * Keeps a mesh's triangle surfaces on the CPU side, with counts, revisions and bounds beside them.
 * Surfaces enter through validate, and each accepted change takes a fresh revision number and
 * marks the whole box stale. surfaces_, counts_ and revisions_ are parallel arrays sharing one
 * index, so they must grow, change and clear together.
 */
#include "platform/render/mesh.h"

#include <epoxy/gl.h>

namespace quarn {

Result Surface::validate() const {
  const std::size_t count = positions.size();
  const auto fits = [count](std::size_t size) { return size == 0 || size == count; };
  if (!fits(normals.size()) || !fits(colors.size()) || !fits(uv0.size()) || !fits(uv2.size()) ||
      !fits(custom.size())) {
    return Result::failure("网格顶点属性数量不一致");
  }
  if (indices.empty()) {
    // Without indices each run of three vertices is a triangle: 7 vertices are refused, 0 pass.
    if (count % 3 != 0) return Result::failure("网格顶点数不是三的倍数");
    return Result::success();
  }
  if (indices.size() % 3 != 0) return Result::failure("网格索引数不是三的倍数");
  for (const std::uint32_t index : indices) {
    if (index >= count) return Result::failure("网格索引超出顶点范围");
  }
  return Result::success();
}

Mesh::~Mesh() {
  clear();
}

Result Mesh::add_surface(Surface surface) {
  if (Result check = surface.validate(); !check) return check;
  // Counted before the move below takes the arrays out of `surface`.
  counts_.push_back(Counts::of(surface));
  surfaces_.push_back(std::move(surface));
  revisions_.push_back(next_revision_++);
  aabb_stale_ = true;
  return Result::success();
}

Result Mesh::set_surface(std::size_t index, Surface surface) {
  if (index >= surfaces_.size()) return Result::failure("网格表面编号无效");
  if (Result check = surface.validate(); !check) return check;
  counts_[index] = Counts::of(surface);
  surfaces_[index] = std::move(surface);
  revisions_[index] = next_revision_++;
  aabb_stale_ = true;
  return Result::success();
}

Result Mesh::swap_surface(std::size_t index, Surface& surface) {
  if (index >= surfaces_.size()) return Result::failure("网格表面编号无效");
  if (Result check = surface.validate(); !check) return check;
  std::swap(surfaces_[index], surface);
  // After the swap `surface` holds the old contents, so the counts come from the stored surface.
  counts_[index] = Counts::of(surfaces_[index]);
  revisions_[index] = next_revision_++;
  aabb_stale_ = true;
  return Result::success();
}

// Deletes GL objects, so their context must be current, also when the destructor calls this.
// next_revision_ keeps its value, so a surface added later never repeats an earlier number.
void Mesh::clear() {
  for (GpuSurface& gpu : gpu_) {
    if (gpu.vertex_array != 0) glDeleteVertexArrays(1, &gpu.vertex_array);
    if (gpu.vertex_buffer != 0) glDeleteBuffers(1, &gpu.vertex_buffer);
    if (gpu.index_buffer != 0) glDeleteBuffers(1, &gpu.index_buffer);
  }
  gpu_.clear();
  surfaces_.clear();
  counts_.clear();
  revisions_.clear();
  aabb_ = {};
  aabb_stale_ = false;
}

void Mesh::set_surface_material(std::size_t index, std::shared_ptr<Material> material) {
  if (index < surfaces_.size()) surfaces_[index].material = std::move(material);
}

std::size_t Mesh::triangle_count() const {
  std::size_t total = 0;
  for (const Counts& c : counts_) total += (c.indices == 0 ? c.vertices : c.indices) / 3;
  return total;
}

Mesh::Counts Mesh::Counts::of(const Surface& surface) {
  return {surface.positions.size(), surface.indices.size(), std::nullopt};
}

// Fills the cached box on first use. Counts::of leaves it unset, so a replaced surface is measured
// again.
const Aabb& Mesh::surface_bounds(std::size_t index) const {
  const Counts& c = counts_[index];
  if (!c.bounds) {
    const Surface& surface = surfaces_[index];
    c.bounds = Aabb::from_points(surface.positions.data(), surface.positions.size());
  }
  return *c.bounds;
}

void Mesh::release_arrays(std::size_t index) {
  // The box has to be cached now, while the positions still exist.
  if (counts_[index].vertices > 0) surface_bounds(index);
  Surface& s = surfaces_[index];
  Surface kept;
  kept.material = std::move(s.material);
  // Assigning a fresh Surface lets go of the vectors' storage, which clearing them would keep.
  s = std::move(kept);
}

const Aabb& Mesh::aabb() const {
  if (!aabb_stale_) return aabb_;
  aabb_stale_ = false;
  bool first = true;
  aabb_ = {};
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    // An empty surface has no extent to add to the box.
    if (counts_[i].vertices == 0) continue;
    const Aabb& box = surface_bounds(i);
    aabb_ = first ? box : aabb_.merged(box);
    first = false;
  }
  return aabb_;
}

}  // namespace quarn
