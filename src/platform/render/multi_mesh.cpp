/*
 * Holds the instances of one mesh in three parallel arrays and derives their common bounds and
 * upload data. Each setter that changes something bumps revision_, which tells aabb that its
 * cached box is out of date. Both aabb and instance_data cover just the visible instances.
 */
#include "platform/render/multi_mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace quarn {

// Needs the buffer's GL context to be current if one was created.
MultiMesh::~MultiMesh() {
  if (gpu_buffer_ != 0) glDeleteBuffers(1, &gpu_buffer_);
}

// Resets the instances already there as well, not just the added ones.
void MultiMesh::set_instance_count(std::size_t count) {
  transforms_.assign(count, glm::mat4(1.0f));
  colors_.assign(count, glm::vec4(1.0f));
  customs_.assign(count, glm::vec4(0.0f));
  touch();
}

void MultiMesh::clear_instances() {
  transforms_.clear();
  colors_.clear();
  customs_.clear();
  touch();
}

void MultiMesh::add_instance(const glm::mat4& transform, const glm::vec4& color) {
  transforms_.push_back(transform);
  colors_.push_back(color);
  customs_.push_back(glm::vec4(0.0f));
  touch();
}

void MultiMesh::set_instance_transform(std::size_t index, const glm::mat4& transform) {
  if (index >= transforms_.size()) return;
  transforms_[index] = transform;
  touch();
}

void MultiMesh::set_instance_color(std::size_t index, const glm::vec4& color) {
  if (index >= colors_.size()) return;
  colors_[index] = color;
  touch();
}

void MultiMesh::set_instance_custom(std::size_t index, const glm::vec4& custom) {
  if (index >= customs_.size()) return;
  customs_[index] = custom;
  touch();
}

void MultiMesh::set_visible_instance_count(std::size_t count) {
  // Stored unclamped, so a limit of 100 set on 10 instances still holds once more are added.
  visible_count_ = count;
  touch();
}

std::size_t MultiMesh::visible_instance_count() const {
  return std::min(visible_count_, transforms_.size());
}

const Aabb& MultiMesh::aabb() const {
  // The mesh's own bounds matter too: a rebuilt mesh moves every instance's box.
  const std::uint64_t mesh_revision = mesh && mesh->surface_count() > 0 ? mesh->surface_revision(0) : 0;
  // revision_ starts at 1 and aabb_revision_ at 0, so the first call gets past this test.
  if (aabb_revision_ == revision_ && aabb_mesh_revision_ == mesh_revision) return aabb_;
  aabb_ = {};
  if (mesh) {
    const Aabb local = mesh->aabb();
    const std::size_t count = visible_instance_count();
    for (std::size_t i = 0; i < count; ++i) {
      const Aabb box = local.transformed(transforms_[i]);
      aabb_ = i == 0 ? box : aabb_.merged(box);
    }
  }
  aabb_revision_ = revision_;
  aabb_mesh_revision_ = mesh_revision;
  return aabb_;
}

std::vector<float> MultiMesh::instance_data() const {
  const std::size_t count = visible_instance_count();
  std::vector<float> data(count * 24);
  for (std::size_t i = 0; i < count; ++i) {
    // 16 floats of matrix, 4 of colour and 4 of custom data: instance 2 starts at float 48, its
    // colour at 64.
    float* out = &data[i * 24];
    std::memcpy(out, &transforms_[i][0][0], 16 * sizeof(float));
    std::memcpy(out + 16, &colors_[i][0], 4 * sizeof(float));
    std::memcpy(out + 20, &customs_[i][0], 4 * sizeof(float));
  }
  return data;
}

}  // namespace quarn
