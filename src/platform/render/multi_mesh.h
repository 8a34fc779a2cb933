#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/aabb.h"
#include "platform/render/mesh.h"

namespace quarn {

// One mesh drawn many times, each instance with its own transform and optional colour and custom vec4
// (read by shaders as v_instance_color and v_instance_custom).
class MultiMesh {
 public:
  MultiMesh() = default;
  ~MultiMesh();
  MultiMesh(const MultiMesh&) = delete;
  MultiMesh& operator=(const MultiMesh&) = delete;

  std::shared_ptr<Mesh> mesh;

  // Resizes to `count` instances: identity transforms, white, zero custom data.
  void set_instance_count(std::size_t count);
  std::size_t instance_count() const { return transforms_.size(); }
  // For batches refilled every frame: drop every instance (keeping the storage), then append them one
  // by one with zero custom data.
  void clear_instances();
  void add_instance(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  void set_instance_transform(std::size_t index, const glm::mat4& transform);
  void set_instance_color(std::size_t index, const glm::vec4& color);
  void set_instance_custom(std::size_t index, const glm::vec4& custom);
  const glm::mat4& instance_transform(std::size_t index) const { return transforms_[index]; }
  const glm::vec4& instance_color(std::size_t index) const { return colors_[index]; }
  const glm::vec4& instance_custom(std::size_t index) const { return customs_[index]; }
  // Draws only the first `count` instances (all when larger).
  void set_visible_instance_count(std::size_t count);
  std::size_t visible_instance_count() const;

  // Bounds of every visible instance of the mesh, in the node's space.
  const Aabb& aabb() const;

  // Renderer bookkeeping: the instance buffer, refreshed when the revision moved on.
  std::uint64_t revision() const { return revision_; }
  unsigned& gpu_buffer() { return gpu_buffer_; }
  std::uint64_t& gpu_revision() { return gpu_revision_; }
  // Interleaved transform columns, colour and custom data: 24 floats per instance.
  std::vector<float> instance_data() const;

 private:
  void touch() { ++revision_; }
  std::vector<glm::mat4> transforms_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec4> customs_;
  std::size_t visible_count_ = SIZE_MAX;
  std::uint64_t revision_ = 1;
  mutable std::uint64_t aabb_revision_ = 0;
  mutable std::uint64_t aabb_mesh_revision_ = 0;
  mutable Aabb aabb_;
  unsigned gpu_buffer_ = 0;
  std::uint64_t gpu_revision_ = 0;
};

}  // namespace quarn
