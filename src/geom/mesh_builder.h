#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace quarn {

// One triangle list on the CPU, with the renderer's attribute set. Every attribute array is empty or
// holds one entry per vertex.
struct CpuSurface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uv0;  // the builder makes no first UV set
  std::vector<glm::vec2> uv2;
  std::vector<std::uint32_t> indices;

  std::size_t triangle_count() const { return indices.size() / 3; }
};

// A mesh before upload: no surface at all when nothing was built.
struct CpuMesh {
  std::vector<CpuSurface> surfaces;

  std::size_t triangle_count() const;
};

// A built mesh with the material it is to be drawn with and its shadow setting; the world turns it
// into a mesh instance node.
template <class MaterialRef>
struct CpuMeshInstance {
  CpuMesh mesh;
  MaterialRef material;
  bool cast_shadow = true;
};

// A colour with each RGB channel moved toward 1 by the fraction k; alpha unchanged.
glm::vec4 lightened(const glm::vec4& color, float k);
// A colour with each RGB channel scaled by (1 - k); alpha unchanged.
glm::vec4 darkened(const glm::vec4& color, float k);

// Accumulates flat-shaded triangles (three vertices of their own each) and turns them into one mesh.
// Corners are given counter-clockwise as seen from the side the face looks to and stored clockwise,
// the renderer's front-face order.
class MeshBuilder {
 public:
  // A colour with a negative red channel asks the builder to derive that colour itself.
  static constexpr glm::vec4 DERIVED_COLOR{-1.0f, 0.0f, 0.0f, 1.0f};
  using CornerNormal = std::optional<glm::vec3>;

  // When set (right after creating the builder), every triangle also writes (bid, aux_v) to the
  // second UV set of its three vertices.
  bool use_uv2 = false;
  float bid = 0.0f;
  float aux_v = 0.0f;

  // A turn of `yaw` radians about +y: +x goes to (cos yaw, 0, -sin yaw), +z to (sin yaw, 0, cos yaw).
  static glm::mat3 yaw_rotation(float yaw);

  bool is_empty() const { return verts_.empty(); }

  // A triangle with zero area (or no finite area) is dropped.
  void add_tri(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec4& c0,
               const glm::vec4& c1, const glm::vec4& c2, const CornerNormal& n0 = std::nullopt,
               const CornerNormal& n1 = std::nullopt, const CornerNormal& n2 = std::nullopt);
  // Triangles (p0, p1, p2) and (p0, p2, p3).
  void add_quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                const glm::vec4& c0, const glm::vec4& c1, const glm::vec4& c2, const glm::vec4& c3,
                const CornerNormal& n0 = std::nullopt, const CornerNormal& n1 = std::nullopt,
                const CornerNormal& n2 = std::nullopt, const CornerNormal& n3 = std::nullopt);
  // A quad whose derived corner colours are c0.
  void add_quad_solid(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                      const glm::vec4& c0, const glm::vec4& c1 = DERIVED_COLOR,
                      const glm::vec4& c2 = DERIVED_COLOR, const glm::vec4& c3 = DERIVED_COLOR);
  // A quad seen from both sides.
  void add_quad_double(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                       const glm::vec4& c0, const glm::vec4& c1, const glm::vec4& c2, const glm::vec4& c3);
  // One rectangle of a box: local normal n, right r and up u turned by `rotation`, half sizes hr and
  // hu, at hn along the normal from `centre`; the top colour when n points up, else the side colour.
  void add_face(const glm::vec3& centre, const glm::mat3& rotation, const glm::vec3& n, const glm::vec3& r,
                const glm::vec3& u, float hr, float hu, float hn, const glm::vec4& top,
                const glm::vec4& side);
  // A box of `size` in its own frame, turned by `rotation`: faces +x, -x, +y, -y, +z, -z. The top
  // defaults to the side colour lightened by 0.08, the bottom to it darkened by 0.25.
  void add_box(const glm::vec3& centre, const glm::vec3& size, const glm::mat3& rotation,
               const glm::vec4& side, const glm::vec4& top = DERIVED_COLOR,
               const glm::vec4& bottom = DERIVED_COLOR);
  void add_box_rot(const glm::vec3& centre, const glm::vec3& size, float yaw, const glm::vec4& side,
                   const glm::vec4& top = DERIVED_COLOR);
  // A cylinder, cone or frustum from p0 (radius r0) to p1 (radius r1) with radial side normals. The p1
  // cap takes the top colour (default: side lightened by 0.08), the p0 cap the side darkened by 0.2.
  void add_cylinder(const glm::vec3& p0, const glm::vec3& p1, float r0, float r1, int sides,
                    const glm::vec4& side, const glm::vec4& top = DERIVED_COLOR, bool caps = true);
  // An ellipsoid with smooth normals, coloured from `low` at the bottom to `high` at the top.
  void add_sphere(const glm::vec3& centre, const glm::vec3& radii, int rings, int segments,
                  const glm::vec4& low, const glm::vec4& high);

  // One surface with everything added; the second UV set only when it covers every vertex.
  CpuMesh build_mesh() const;
  template <class MaterialRef>
  CpuMeshInstance<MaterialRef> make_instance(MaterialRef material, bool cast_shadow = true) const {
    return {build_mesh(), std::move(material), cast_shadow};
  }

  const std::vector<glm::vec3>& verts() const { return verts_; }
  const std::vector<glm::vec3>& norms() const { return norms_; }
  const std::vector<glm::vec4>& cols() const { return cols_; }
  const std::vector<std::uint32_t>& idx() const { return idx_; }
  const std::vector<glm::vec2>& uv2() const { return uv2_; }

 private:
  void append_corner(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color);

  std::vector<glm::vec3> verts_;
  std::vector<glm::vec3> norms_;
  std::vector<glm::vec4> cols_;
  std::vector<std::uint32_t> idx_;
  std::vector<glm::vec2> uv2_;
};

}  // namespace quarn
