/*
 * Turns runs of points into pairs of triangles and appends them to one growing surface. Strips go
 * through add_triangle, which itself uses add_vertex and add_indexed_triangle, so strips, single
 * triangles and shared-corner triangles can be mixed in one build. The result leaves either by
 * take_surface, which gives the storage away, or by replace_surface, which trades it for the
 * mesh's old storage.
 */
#include "platform/render/ribbon_builder.h"

#include <algorithm>

namespace quarn {

void RibbonBuilder::add_triangle(const glm::vec3 (&corners)[3], const glm::vec4 (&colors)[3],
                                 const glm::vec2 (&uvs)[3]) {
  const std::uint32_t a = add_vertex(corners[0], colors[0], uvs[0]);
  const std::uint32_t b = add_vertex(corners[1], colors[1], uvs[1]);
  const std::uint32_t c = add_vertex(corners[2], colors[2], uvs[2]);
  add_indexed_triangle(a, b, c);
}

std::uint32_t RibbonBuilder::add_vertex(const glm::vec3& position, const glm::vec4& color,
                                        const glm::vec2& uv) {
  surface_.positions.push_back(position);
  surface_.colors.push_back(color);
  surface_.uv0.push_back(uv);
  // The three arrays grow together, so this index is good for position, colour and UV alike.
  return static_cast<std::uint32_t>(surface_.positions.size() - 1);
}

void RibbonBuilder::add_indexed_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  surface_.indices.insert(surface_.indices.end(), {a, b, c});
}

void RibbonBuilder::add_strip(const std::vector<RibbonPoint>& points, const glm::vec3& camera_position,
                              float uv_step) {
  const std::size_t n = points.size();
  if (n < 2) return;
  std::vector<glm::vec3> left(n);
  std::vector<glm::vec3> right(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, clamped at the ends: with three
    // points, i = 0 uses p1 - p0, i = 1 uses p2 - p0 and i = 2 uses p2 - p1.
    glm::vec3 along = points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
    if (glm::dot(along, along) < 1e-4f) along = {0.0f, 1.0f, 0.0f};
    glm::vec3 side = glm::cross(along, camera_position - points[i].position);
    // The cross product vanishes where the strip points straight at the camera, and normalizing it
    // would divide by zero.
    if (glm::dot(side, side) < 1e-4f) side = {1.0f, 0.0f, 0.0f};
    side = glm::normalize(side) * (points[i].width * 0.5f);
    left[i] = points[i].position - side;
    right[i] = points[i].position + side;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const float u0 = uv_step * static_cast<float>(i);
    const float u1 = uv_step * static_cast<float>(i + 1);
    const glm::vec4 c0 = points[i].color;
    const glm::vec4 c1 = points[i + 1].color;
    add_triangle({left[i], right[i], right[i + 1]}, {c0, c0, c1},
                 {glm::vec2(u0, 0), glm::vec2(u0, 1), glm::vec2(u1, 1)});
    add_triangle({left[i], right[i + 1], left[i + 1]}, {c0, c1, c1},
                 {glm::vec2(u0, 0), glm::vec2(u1, 1), glm::vec2(u1, 0)});
  }
}

Surface RibbonBuilder::take_surface(std::shared_ptr<Material> material) {
  Surface result = std::move(surface_);
  surface_ = {};
  result.material = std::move(material);
  return result;
}

Result RibbonBuilder::replace_surface(Mesh& mesh, std::size_t index) {
  if (index >= mesh.surface_count()) return Result::failure("网格表面编号无效");
  // Set before the swap, so the surface going into the mesh already carries the material it
  // replaces.
  surface_.material = mesh.surface(index).material;
  Result swapped = mesh.swap_surface(index, surface_);
  // Whatever the builder holds now is only storage: empty it and keep its capacity.
  surface_.positions.clear();
  surface_.colors.clear();
  surface_.uv0.clear();
  surface_.indices.clear();
  surface_.normals.clear();
  surface_.uv2.clear();
  surface_.custom.clear();
  surface_.material.reset();
  return swapped;
}

}  // namespace quarn
