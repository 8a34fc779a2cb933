/*
 * Builds quads and boxes from rectangles whose corners, normals and UVs are appended to one
 * surface, which is then wrapped in a mesh. Corners are not shared between faces, so each face
 * keeps its own flat normal.
 */
#include "platform/render/primitive_meshes.h"

namespace quarn {
namespace {

// One rectangle with `normal` = right x up, stored clockwise as seen from the side it faces.
void add_face(Surface& surface, glm::vec3 centre, glm::vec3 right, glm::vec3 up) {
  // `right` and `up` are half extents and must span an area: with either at zero the cross product
  // has no direction to normalise.
  const glm::vec3 normal = glm::normalize(glm::cross(right, up));
  const auto base = static_cast<std::uint32_t>(surface.positions.size());
  const glm::vec3 corners[4] = {centre - right - up, centre - right + up, centre + right + up,
                                centre + right - up};
  const glm::vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    surface.positions.push_back(corners[i]);
    surface.normals.push_back(normal);
    surface.uv0.push_back(uvs[i]);
  }
  // Both triangles share the diagonal from corner 0 to corner 2, and `base` shifts them past
  // earlier faces: a box's second face uses indices 4 to 7.
  surface.indices.insert(surface.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A null material is replaced by a fresh PBR one, so the surface has a material either way.
std::shared_ptr<Mesh> mesh_of(Surface surface, std::shared_ptr<Material> material) {
  surface.material = material ? std::move(material) : Material::make_pbr();
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(surface));
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> make_quad_mesh(glm::vec2 size, std::shared_ptr<Material> material) {
  Surface surface;
  add_face(surface, glm::vec3(0.0f), {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
  return mesh_of(std::move(surface), std::move(material));
}

std::shared_ptr<Mesh> make_box_mesh(glm::vec3 size, std::shared_ptr<Material> material) {
  const glm::vec3 h = size * 0.5f;
  Surface surface;
  // On each side `right` x `up` must point outward; here -z x +y gives +x.
  add_face(surface, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
  add_face(surface, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
  add_face(surface, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});
  add_face(surface, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});
  add_face(surface, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});
  add_face(surface, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0});
  return mesh_of(std::move(surface), std::move(material));
}

}  // namespace quarn
