#pragma once

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace quarn {

// The flat-shaded triangle builder of every unit model: three parallel arrays with one entry per
// triangle corner (no vertex is shared). Every triangle faces away from the inside point its
// primitive names, so (b - a) x (c - a) of its stored corners points outward; the colours carry the
// surface class in their alpha. Metres, y up, the model's front is +z.
class MB {
 public:
  // The segment and ring counts a sphere takes when its caller gives none.
  explicit MB(int sphere_segments = 10, int sphere_rings = 6);

  // A cuboid; corner offsets turned by Ry * Rx * Rz of the Euler angles (roll first, yaw last).
  void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour,
           const glm::vec3& rotation = glm::vec3(0.0f));
  // A profile of (z, y) points extruded along x from x0 to x1, ends closed; the ends take `cap` when
  // its alpha is above 0. Fewer than 3 points give nothing.
  void prism_x(const std::vector<glm::vec2>& profile, float x0, float x1, const glm::vec4& colour,
               const glm::vec4& cap = glm::vec4(0.0f));
  // A profile of (x, y) points extruded along z from z0 to z1.
  void prism_z(const std::vector<glm::vec2>& profile, float z0, float z1, const glm::vec4& colour,
               const glm::vec4& cap = glm::vec4(0.0f));
  // A frustum from p0 (radius r0) to p1 (radius r1); nothing for an axis shorter than 1e-5.
  void cyl(const glm::vec3& p0, const glm::vec3& p1, float r0, float r1, int sides, const glm::vec4& colour,
           bool caps = true);
  // An ellipsoid with pole fans; 0 segments or rings take the builder's defaults.
  void sphere(const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& colour, int segments = 0,
              int rings = 0);
  // A wheel turning about the x axis: tyre, sidewall, hub, hub bars, rim lugs and tread blocks.
  void wheel_x(const glm::vec3& centre, float r, float w, const glm::vec4& tyre, const glm::vec4& hub);
  // A flat slab between the span stations x0 and x1, chord from leading to trailing edge at each.
  void wing(float y, float x0, float x1, float lead0, float trail0, float lead1, float trail1, float thickness,
            const glm::vec4& colour);

  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec4>& colours() const { return colours_; }
  std::size_t triangle_count() const { return positions_.size() / 3; }
  bool empty() const { return positions_.empty(); }

 private:
  void _tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& colour, const glm::vec3& inside);
  void _quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& colour,
             const glm::vec3& inside);
  // Six quads between eight corners indexed by bits (x, y, z) of a cuboid's corners.
  void hexahedron(const std::array<glm::vec3, 8>& corners, const glm::vec4& colour, const glm::vec3& inside);
  // A profile extruded between two stations; `place` puts a profile point at a station.
  void prism(const std::vector<glm::vec2>& profile, glm::vec3 (*place)(const glm::vec2&, float), float from, float to,
             const glm::vec4& colour, const glm::vec4& cap);
  // The side quads and end fans between two rings of the same points.
  void extrude(const std::vector<glm::vec3>& near_ring, const std::vector<glm::vec3>& far_ring,
               const glm::vec4& colour, const glm::vec4& cap);

  int sphere_segments_;
  int sphere_rings_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> colours_;
};

}  // namespace quarn
