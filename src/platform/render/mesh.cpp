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
  surfaces_.push_back(std::move(surface));
  revisions_.push_back(next_revision_++);
  aabb_stale_ = true;
  return Result::success();
}

Result Mesh::set_surface(std::size_t index, Surface surface) {
  if (index >= surfaces_.size()) return Result::failure("网格表面编号无效");
  if (Result check = surface.validate(); !check) return check;
  surfaces_[index] = std::move(surface);
  revisions_[index] = next_revision_++;
  aabb_stale_ = true;
  return Result::success();
}

Result Mesh::swap_surface(std::size_t index, Surface& surface) {
  if (index >= surfaces_.size()) return Result::failure("网格表面编号无效");
  if (Result check = surface.validate(); !check) return check;
  std::swap(surfaces_[index], surface);
  revisions_[index] = next_revision_++;
  aabb_stale_ = true;
  return Result::success();
}

void Mesh::clear() {
  for (GpuSurface& gpu : gpu_) {
    if (gpu.vertex_array != 0) glDeleteVertexArrays(1, &gpu.vertex_array);
    if (gpu.vertex_buffer != 0) glDeleteBuffers(1, &gpu.vertex_buffer);
    if (gpu.index_buffer != 0) glDeleteBuffers(1, &gpu.index_buffer);
  }
  gpu_.clear();
  surfaces_.clear();
  revisions_.clear();
  aabb_ = {};
  aabb_stale_ = false;
}

void Mesh::set_surface_material(std::size_t index, std::shared_ptr<Material> material) {
  if (index < surfaces_.size()) surfaces_[index].material = std::move(material);
}

std::size_t Mesh::triangle_count() const {
  std::size_t total = 0;
  for (const Surface& surface : surfaces_) total += surface.triangle_count();
  return total;
}

const Aabb& Mesh::aabb() const {
  if (!aabb_stale_) return aabb_;
  aabb_stale_ = false;
  bool first = true;
  aabb_ = {};
  for (const Surface& surface : surfaces_) {
    if (surface.positions.empty()) continue;
    const Aabb box = Aabb::from_points(surface.positions.data(), surface.positions.size());
    aabb_ = first ? box : aabb_.merged(box);
    first = false;
  }
  return aabb_;
}

}  // namespace quarn
