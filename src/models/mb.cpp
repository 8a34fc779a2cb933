/*
 * Turns boxes, prisms, frusta, ellipsoids, wheels and wing slabs into flat-shaded triangles
 * appended to three parallel arrays. Shapes break down in steps: a wheel into cylinders and boxes,
 * a box or wing into a hexahedron, a prism into two rings, and these into quads and triangles.
 * Everything ends in _tri, the one place that writes the arrays, drops slivers and settles the
 * winding. Corners may therefore be listed in either direction, but the inside point passed along
 * has to lie behind each face.
 */
#include "models/mb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geom/mesh_builder.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// Divides by the count, so the list must not be empty; prism's size check ensures that before
// extrude calls this.
glm::vec3 mean_of(const std::vector<glm::vec3>& points) {
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) sum += p;
  return sum / static_cast<float>(points.size());
}

// The point at angle a about the x axis, at radius 1.
glm::vec3 about_x(float a) { return {0.0f, std::cos(a), std::sin(a)}; }

}  // namespace

MB::MB(int sphere_segments, int sphere_rings) : sphere_segments_(sphere_segments), sphere_rings_(sphere_rings) {}

void MB::_tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& colour, const glm::vec3& inside) {
  glm::vec3 normal = glm::cross(b - a, c - a);
  // The squared length is twice the area, squared, so triangles under about 5e-8 in area are
  // dropped before normalize could divide by almost nothing. The negated >= also rejects NaN
  // corners.
  if (!(glm::dot(normal, normal) >= 1e-14f)) return;
  // A negative dot means the normal points back towards `inside`. Swapping b and c reverses the
  // stored winding, and the normal is negated with it so that the two still agree.
  if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0.0f) {
    std::swap(b, c);
    normal = -normal;
  }
  normal = glm::normalize(normal);
  for (const glm::vec3& corner : {a, b, c}) {
    positions_.push_back(corner);
    normals_.push_back(normal);
    colours_.push_back(colour);
  }
}

// Corners must run round the perimeter, because the cut is along a-c. Each half is tested on its
// own, so a quad with two equal neighbouring corners still gives its one real triangle.
void MB::_quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec4& colour, const glm::vec3& inside) {
  _tri(a, b, c, colour, inside);
  _tri(a, c, d, colour, inside);
}

void MB::box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour, const glm::vec3& rotation) {
  const glm::mat3 turn = Node3D::basis_of(rotation);
  std::array<glm::vec3, 8> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // Bit 0 of i picks the x side, bit 1 the y side, bit 2 the z side: i = 5 gives (+0.5, -0.5,
    // +0.5). Size is applied before the turn, so it measures along the box's own axes.
    const glm::vec3 side(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    corners[i] = centre + turn * (side * size);
  }
  hexahedron(corners, colour, centre);
}

// Each row takes the four corners that share one bit, changing a single bit per step: 1, 3, 7, 5
// walks round the +x face.
void MB::hexahedron(const std::array<glm::vec3, 8>& c, const glm::vec4& colour, const glm::vec3& inside) {
  _quad(c[1], c[3], c[7], c[5], colour, inside);
  _quad(c[0], c[2], c[6], c[4], colour, inside);
  _quad(c[2], c[3], c[7], c[6], colour, inside);
  _quad(c[0], c[1], c[5], c[4], colour, inside);
  _quad(c[4], c[5], c[7], c[6], colour, inside);
  _quad(c[0], c[1], c[3], c[2], colour, inside);
}

// Both rings need equally many points in matching order, as near_ring's size indexes both. Each
// end is a fan about its own mean, so the outline must be fully visible from that point.
void MB::extrude(const std::vector<glm::vec3>& near_ring, const std::vector<glm::vec3>& far_ring,
                 const glm::vec4& colour, const glm::vec4& cap) {
  const std::size_t n = near_ring.size();
  const glm::vec3 near_mean = mean_of(near_ring);
  const glm::vec3 far_mean = mean_of(far_ring);
  const glm::vec3 inside = (near_mean + far_mean) * 0.5f;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    _quad(near_ring[i], near_ring[j], far_ring[j], far_ring[i], colour, inside);
  }
  const glm::vec4 end_colour = cap.a > 0.0f ? cap : colour;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    _tri(near_mean, near_ring[i], near_ring[j], end_colour, inside);
    _tri(far_mean, far_ring[i], far_ring[j], end_colour, inside);
  }
}

void MB::prism_x(const std::vector<glm::vec2>& profile, float x0, float x1, const glm::vec4& colour,
                 const glm::vec4& cap) {
  prism(profile, [](const glm::vec2& p, float at) { return glm::vec3(at, p.y, p.x); }, x0, x1, colour, cap);
}

void MB::prism_z(const std::vector<glm::vec2>& profile, float z0, float z1, const glm::vec4& colour,
                 const glm::vec4& cap) {
  prism(profile, [](const glm::vec2& p, float at) { return glm::vec3(p.x, p.y, at); }, z0, z1, colour, cap);
}

void MB::prism(const std::vector<glm::vec2>& profile, glm::vec3 (*place)(const glm::vec2&, float), float from,
               float to, const glm::vec4& colour, const glm::vec4& cap) {
  if (profile.size() < 3) return;
  std::vector<glm::vec3> near_ring;
  std::vector<glm::vec3> far_ring;
  for (const glm::vec2& p : profile) {
    near_ring.push_back(place(p, from));
    far_ring.push_back(place(p, to));
  }
  extrude(near_ring, far_ring, colour, cap);
}

void MB::cyl(const glm::vec3& p0, const glm::vec3& p1, float r0, float r1, int sides, const glm::vec4& colour,
             bool caps) {
  const glm::vec3 axis = p1 - p0;
  const float length = glm::length(axis);
  if (length < 1e-5f || sides < 3) return;
  const glm::vec3 dir = axis / length;
  // Crossing dir with a nearly parallel axis would leave almost nothing to normalize, so within
  // about 23 degrees of vertical x replaces y as the reference.
  const glm::vec3 ref = std::abs(dir.y) >= 0.92f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 u = glm::normalize(glm::cross(dir, ref));
  const glm::vec3 w = glm::normalize(glm::cross(dir, u));
  const glm::vec3 mid = (p0 + p1) * 0.5f;
  std::vector<glm::vec3> ring(static_cast<std::size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    const float a = TAU * static_cast<float>(i) / static_cast<float>(sides);
    ring[static_cast<std::size_t>(i)] = u * std::cos(a) + w * std::sin(a);
  }
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const std::size_t j = (i + 1) % ring.size();
    // A zero radius makes a cone: with r1 = 0 the last two corners coincide, and _tri drops that
    // half along with the p1 cap.
    _quad(p0 + ring[i] * r0, p0 + ring[j] * r0, p1 + ring[j] * r1, p1 + ring[i] * r1, colour, mid);
  }
  if (!caps) return;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const std::size_t j = (i + 1) % ring.size();
    _tri(p0, p0 + ring[i] * r0, p0 + ring[j] * r0, colour, mid);
    _tri(p1, p1 + ring[i] * r1, p1 + ring[j] * r1, colour, mid);
  }
}

void MB::sphere(const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& colour, int segments, int rings) {
  if (segments <= 0) segments = sphere_segments_;
  if (rings <= 0) rings = sphere_rings_;
  const auto point = [&](int ring, int segment) {
    const float p = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
    const float t = TAU * static_cast<float>(segment) / static_cast<float>(segments);
    return centre + glm::vec3(std::sin(p) * std::cos(t) * radii.x, std::cos(p) * radii.y,
                              std::sin(p) * std::sin(t) * radii.z);
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const glm::vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
      // The first and last rings shrink to the poles, where one half of each quad has no area and
      // is skipped. With 10 segments and 6 rings this leaves 10 * (2 * 6 - 2) = 100 triangles.
      if (i > 0) _tri(a, b, c, colour, centre);
      if (i < rings - 1) _tri(a, c, d, colour, centre);
    }
  }
}

// The layers get wider as their radius shrinks, so each shows beyond the last: for w = 0.3 the
// half-widths are 0.15 for the tyre, 0.165 for the sidewall and 0.186 for the hub.
void MB::wheel_x(const glm::vec3& centre, float r, float w, const glm::vec4& tyre, const glm::vec4& hub) {
  const auto across = [&](float width) { return glm::vec3(width * 0.5f, 0.0f, 0.0f); };
  cyl(centre - across(w), centre + across(w), r, r, 16, tyre);
  cyl(centre - across(1.1f * w), centre + across(1.1f * w), 0.66f * r, 0.66f * r, 14, darkened(tyre, 0.3f));
  cyl(centre - across(1.24f * w), centre + across(1.24f * w), 0.36f * r, 0.32f * r, 12, hub);
  for (int k = 0; k < 6; ++k) {
    const float a = TAU * static_cast<float>(k) / 6.0f;
    // Turning the box by the same angle that places it keeps its y side along the radius and its z
    // side along the rim.
    box(centre + about_x(a) * (0.5f * r), {1.26f * w, 0.11f * r, 0.11f * r}, hub, {a, 0.0f, 0.0f});
  }
  const glm::vec4 lug = darkened(hub, 0.12f);
  for (int k = 0; k < 10; ++k) {
    const float a = TAU * static_cast<float>(k) / 10.0f;
    box(centre + about_x(a) * (0.83f * r), {0.56f * w, 0.09f * r, std::max(0.05f, 0.12f * r)}, lug, {a, 0.0f, 0.0f});
  }
  const int treads = r >= 0.42f ? 14 : 10;
  const glm::vec4 tread = darkened(tyre, 0.16f);
  for (int k = 0; k < treads; ++k) {
    const float a = TAU * static_cast<float>(k) / static_cast<float>(treads);
    // The 0.06 thick block is centred 0.008 beyond r, so it sinks 0.022 into the tyre and stands
    // 0.038 proud; the wheel reaches past r by that much.
    box(centre + about_x(a) * (r + 0.008f), {0.96f * w, 0.06f, std::max(0.06f, 0.2f * r)}, tread, {a, 0.0f, 0.0f});
  }
}

void MB::wing(float y, float x0, float x1, float lead0, float trail0, float lead1, float trail1, float thickness,
              const glm::vec4& colour) {
  // The edges travel with their station, so a wing given root first towards -x keeps its taper the
  // right way round.
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(lead0, lead1);
    std::swap(trail0, trail1);
  }
  // Corner bits: the station, the top face, the trailing edge.
  std::array<glm::vec3, 8> corners;
  // The corner average stays within the slab even when it is swept or tapered, which the outward
  // test relies on.
  glm::vec3 inside(0.0f);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const bool far = (i & 1) != 0;
    const float edge = (i & 4) != 0 ? (far ? trail1 : trail0) : (far ? lead1 : lead0);
    corners[i] = {far ? x1 : x0, y + ((i & 2) != 0 ? 0.5f : -0.5f) * thickness, edge};
    inside += corners[i] / 8.0f;
  }
  hexahedron(corners, colour, inside);
}

}  // namespace quarn
