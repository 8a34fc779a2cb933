/*
 * Builds coloured triangle geometry in memory and hands it out as a mesh with one surface. The
 * shape methods work out corners, normals and colours and pass them down through add_quad or
 * directly to add_tri, which drops degenerate triangles and fixes the stored winding.
 * append_corner is the one place that grows the arrays, which keeps positions, normals, colours
 * and indices the same length. Shapes accumulate in call order until build_mesh copies them out.
 */
#include "geom/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarn {
namespace {

// Only the sign of red matters; the other channels of such a colour are ignored.
bool is_derived(const glm::vec4& color) {
  return color.r < 0.0f;
}

glm::vec4 or_derived(const glm::vec4& color, const glm::vec4& fallback) {
  return is_derived(color) ? fallback : color;
}

// The unit direction at an angle around an axis with the frame (u, v).
glm::vec3 radial(const glm::vec3& u, const glm::vec3& v, int step, int steps) {
  const double angle = static_cast<double>(step) / steps * 2.0 * std::numbers::pi;
  return u * static_cast<float>(std::cos(angle)) + v * static_cast<float>(std::sin(angle));
}

}  // namespace

std::size_t CpuMesh::triangle_count() const {
  std::size_t count = 0;
  for (const CpuSurface& surface : surfaces) count += surface.triangle_count();
  return count;
}

// With k = 0.08 a channel of 0.5 becomes 0.5 + 0.5 * 0.08 = 0.54, and a channel already at 1 stays
// there.
glm::vec4 lightened(const glm::vec4& color, float k) {
  return {color.r + (1.0f - color.r) * k, color.g + (1.0f - color.g) * k, color.b + (1.0f - color.b) * k,
          color.a};
}

glm::vec4 darkened(const glm::vec4& color, float k) {
  return {color.r * (1.0f - k), color.g * (1.0f - k), color.b * (1.0f - k), color.a};
}

glm::mat3 MeshBuilder::yaw_rotation(float yaw) {
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  // Columns: the turned +x, +y and +z axes.
  return {glm::vec3(c, 0.0f, -s), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(s, 0.0f, c)};
}

// The index is taken before the push, so it names the vertex about to be added. Vertices are not
// shared between triangles, so the indices simply run 0, 1, 2 and on.
void MeshBuilder::append_corner(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color) {
  idx_.push_back(static_cast<std::uint32_t>(verts_.size()));
  verts_.push_back(position);
  norms_.push_back(normal);
  cols_.push_back(color);
  // Switching use_uv2 on after some corners were added leaves uv2_ shorter than verts_, and
  // build_mesh then leaves the set out.
  if (use_uv2) uv2_.emplace_back(bid, aux_v);
}

void MeshBuilder::add_tri(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec4& c0,
                          const glm::vec4& c1, const glm::vec4& c2, const CornerNormal& n0,
                          const CornerNormal& n1, const CornerNormal& n2) {
  // The cross product's length is twice the triangle's area, and its direction is the side from
  // which p0, p1, p2 run counter-clockwise.
  const glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
  const float area = glm::length(face);
  // Written as a negated comparison so that a NaN area is dropped too; it also keeps the division
  // below away from zero.
  if (!(area >= 1e-9f)) return;
  const glm::vec3 face_normal = face / area;
  // Stored clockwise as seen from the side the face looks to.
  append_corner(p0, n0.value_or(face_normal), c0);
  append_corner(p2, n2.value_or(face_normal), c2);
  append_corner(p1, n1.value_or(face_normal), c1);
}

// Each half is tested for zero area on its own, so a quad with two neighbouring corners in one
// place still yields one triangle. The tip of a cone in add_cylinder relies on this.
void MeshBuilder::add_quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                           const glm::vec4& c0, const glm::vec4& c1, const glm::vec4& c2, const glm::vec4& c3,
                           const CornerNormal& n0, const CornerNormal& n1, const CornerNormal& n2,
                           const CornerNormal& n3) {
  add_tri(p0, p1, p2, c0, c1, c2, n0, n1, n2);
  add_tri(p0, p2, p3, c0, c2, c3, n0, n2, n3);
}

void MeshBuilder::add_quad_solid(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                 const glm::vec3& p3, const glm::vec4& c0, const glm::vec4& c1,
                                 const glm::vec4& c2, const glm::vec4& c3) {
  // c0 is passed on as it is and stands in for the others, so it must be a real colour.
  add_quad(p0, p1, p2, p3, c0, or_derived(c1, c0), or_derived(c2, c0), or_derived(c3, c0));
}

void MeshBuilder::add_quad_double(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                  const glm::vec3& p3, const glm::vec4& c0, const glm::vec4& c1,
                                  const glm::vec4& c2, const glm::vec4& c3) {
  add_quad(p0, p1, p2, p3, c0, c1, c2, c3);
  // The reversed corner order turns the winding, and with it the flat normal, to the other side.
  // This copy is split along p1-p3 and the first along p0-p2, so a quad that is not flat folds
  // differently on each side.
  add_quad(p3, p2, p1, p0, c3, c2, c1, c0);
}

// r cross u must equal n, or the winding would disagree with the normal passed along. The turned
// axes are normalized, so hr, hu and hn stay true lengths even if the matrix carries a scale.
void MeshBuilder::add_face(const glm::vec3& centre, const glm::mat3& rotation, const glm::vec3& n,
                           const glm::vec3& r, const glm::vec3& u, float hr, float hu, float hn,
                           const glm::vec4& top, const glm::vec4& side) {
  const glm::vec3 normal = glm::normalize(rotation * n);
  const glm::vec3 right = glm::normalize(rotation * r);
  const glm::vec3 up = glm::normalize(rotation * u);
  const glm::vec3 mid = centre + normal * hn;
  // Tests the normal before rotation, so a tilted box keeps its top colour on the same face.
  const glm::vec4 color = n.y > 0.5f ? top : side;
  add_quad(mid - right * hr - up * hu, mid + right * hr - up * hu, mid + right * hr + up * hu,
           mid - right * hr + up * hu, color, color, color, color, normal, normal, normal, normal);
}

void MeshBuilder::add_box(const glm::vec3& centre, const glm::vec3& size, const glm::mat3& rotation,
                          const glm::vec4& side, const glm::vec4& top, const glm::vec4& bottom) {
  const glm::vec4 top_color = or_derived(top, lightened(side, 0.08f));
  const glm::vec4 bottom_color = or_derived(bottom, darkened(side, 0.25f));
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 px(1, 0, 0), py(0, 1, 0), pz(0, 0, 1);
  add_face(centre, rotation, px, -pz, py, h.z, h.y, h.x, top_color, side);
  add_face(centre, rotation, -px, pz, py, h.z, h.y, h.x, top_color, side);
  add_face(centre, rotation, py, px, -pz, h.x, h.z, h.y, top_color, side);
  // add_face chooses only between top and side, so the bottom colour fills both places.
  add_face(centre, rotation, -py, px, pz, h.x, h.z, h.y, bottom_color, bottom_color);
  add_face(centre, rotation, pz, px, py, h.x, h.y, h.z, top_color, side);
  add_face(centre, rotation, -pz, -px, py, h.x, h.y, h.z, top_color, side);
}

void MeshBuilder::add_box_rot(const glm::vec3& centre, const glm::vec3& size, float yaw,
                              const glm::vec4& side, const glm::vec4& top) {
  add_box(centre, size, yaw_rotation(yaw), side, top);
}

// Nothing is added when the two ends nearly coincide, since the axis would have no direction. The
// side normals are perpendicular to the axis even when r0 and r1 differ.
void MeshBuilder::add_cylinder(const glm::vec3& p0, const glm::vec3& p1, float r0, float r1, int sides,
                               const glm::vec4& side, const glm::vec4& top, bool caps) {
  const glm::vec4 top_color = or_derived(top, lightened(side, 0.08f));
  const glm::vec3 axis = p1 - p0;
  const float length = glm::length(axis);
  if (!(length >= 0.00001f)) return;
  const glm::vec3 dir = axis / length;
  // The cross product with a nearly parallel vector would be close to zero and give an unstable
  // frame, so a steep axis takes +x as its reference instead of +y.
  const glm::vec3 reference = std::abs(dir.y) > 0.95f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 u = glm::normalize(glm::cross(dir, reference));
  // u, v and dir form a right-handed frame, so growing angles run counter-clockwise seen from p1
  // towards p0. The corner orders below depend on it.
  const glm::vec3 v = glm::normalize(glm::cross(dir, u));
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 d0 = radial(u, v, i, sides);
    const glm::vec3 d1 = radial(u, v, i + 1, sides);
    add_quad(p0 + d0 * r0, p0 + d1 * r0, p1 + d1 * r1, p1 + d0 * r1, side, side, side, side, d0, d1, d1, d0);
  }
  if (!caps) return;
  const glm::vec4 bottom_color = darkened(side, 0.2f);
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 d0 = radial(u, v, i, sides);
    const glm::vec3 d1 = radial(u, v, i + 1, sides);
    if (r1 > 0.0001f) add_tri(p1, p1 + d0 * r1, p1 + d1 * r1, top_color, top_color, top_color, dir, dir, dir);
    if (r0 > 0.0001f) {
      // The p0 cap faces along -dir, so its rim points come in the opposite order to those of the
      // p1 cap.
      add_tri(p0, p0 + d1 * r0, p0 + d0 * r0, bottom_color, bottom_color, bottom_color, -dir, -dir, -dir);
    }
  }
}

void MeshBuilder::add_sphere(const glm::vec3& centre, const glm::vec3& radii, int rings, int segments,
                             const glm::vec4& low, const glm::vec4& high) {
  if (rings <= 0 || segments <= 0) return;
  struct GridPoint {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
  };
  // An ellipsoid's normal follows dir divided by the radii, not dir itself. The floor of 0.01
  // avoids dividing by zero for a flattened axis; the positions still use the true radii.
  const glm::vec3 normal_scale = glm::max(radii, glm::vec3(0.01f));
  std::vector<GridPoint> grid;
  grid.reserve(static_cast<std::size_t>(rings + 1) * static_cast<std::size_t>(segments + 1));
  for (int r = 0; r <= rings; ++r) {
    // Row 0 is the top pole and row `rings` the bottom one.
    const double lat = std::numbers::pi / 2.0 - std::numbers::pi * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const double lon = static_cast<double>(s) / segments * 2.0 * std::numbers::pi;
      const glm::vec3 dir(static_cast<float>(std::cos(lat) * std::cos(lon)),
                          static_cast<float>(std::sin(lat)),
                          static_cast<float>(std::cos(lat) * std::sin(lon)));
      // The blend follows height, not angle: the equator gives 0.5 and a latitude of 30 degrees
      // gives 0.75.
      const float blend = std::clamp(static_cast<float>((std::sin(lat) + 1.0) / 2.0), 0.0f, 1.0f);
      grid.push_back({centre + dir * radii, glm::normalize(dir / normal_scale), low + (high - low) * blend});
    }
  }
  // Each row holds segments + 1 points, the last repeating the first longitude, so s + 1 needs no
  // wrap-around.
  const auto at = [&](int r, int s) -> const GridPoint& {
    return grid[static_cast<std::size_t>(r * (segments + 1) + s)];
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const GridPoint& a = at(r, s);
      const GridPoint& b = at(r, s + 1);
      const GridPoint& c = at(r + 1, s + 1);
      const GridPoint& d = at(r + 1, s);
      // At the top pole a and b coincide, at the bottom c and d, so add_tri drops one triangle per
      // segment there. A unit sphere at the origin with 4 rings and 8 segments keeps 64 - 16 = 48.
      add_tri(a.position, b.position, c.position, a.color, b.color, c.color, a.normal, b.normal, c.normal);
      add_tri(a.position, c.position, d.position, a.color, c.color, d.color, a.normal, c.normal, d.normal);
    }
  }
}

// Copies the arrays and leaves the builder unchanged, so more shapes can be added and a larger
// mesh built later.
CpuMesh MeshBuilder::build_mesh() const {
  CpuMesh mesh;
  if (verts_.empty()) return mesh;
  CpuSurface surface;
  surface.positions = verts_;
  surface.normals = norms_;
  surface.colors = cols_;
  surface.indices = idx_;
  if (use_uv2 && uv2_.size() == verts_.size()) surface.uv2 = uv2_;
  mesh.surfaces.push_back(std::move(surface));
  return mesh;
}

}  // namespace quarn
