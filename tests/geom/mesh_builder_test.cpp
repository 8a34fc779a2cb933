/*
 * Feeds shapes into a mesh builder and checks the flat vertex, normal, colour and index arrays it
 * collects, or the mesh built from them. The arrays run in step with three entries per triangle,
 * so tests find a face by position: triangle t begins at entry 3 * t and a box face covers six
 * entries. Triangles are passed in counter-clockwise as seen from outside and stored clockwise,
 * which swaps the second and third corners together with their colours and normals. The second UV
 * set depends on builder settings that must be in place before the geometry is added.
 */
#include "geom/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

namespace quarn {
namespace {

// Absolute tolerance per component. Coordinates here stay around ten units or less, where
// neighbouring floats are about 1e-6 apart, so this leaves room for the rounding of a rotation or
// a normalisation.
constexpr float kEps = 1e-5f;

void expect_near(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Compares red, green and blue through the vec3 overload and then alpha, so a test on a derived
// colour also proves that lightening or darkening left alpha unchanged.
void expect_near(const glm::vec4& actual, const glm::vec4& expected, const std::string& what) {
  expect_near(glm::vec3(actual), glm::vec3(expected), what);
  EXPECT_NEAR(actual.a, expected.a, kEps) << what;
}

// The right-hand normal of stored triangle t (which points inward: triangles are stored clockwise).
glm::vec3 stored_cross(const MeshBuilder& builder, std::size_t t) {
  // Both edges start at the first stored corner. A triangle without area would give a zero cross
  // product and normalize to NaN, so callers rely on the builder having dropped such triangles.
  const auto& v = builder.verts();
  return glm::normalize(glm::cross(v[3 * t + 1] - v[3 * t], v[3 * t + 2] - v[3 * t]));
}

TEST(MeshBuilder, EmptyBuilderGivesAMeshWithoutSurfaces) {
  MeshBuilder builder;
  EXPECT_TRUE(builder.is_empty());
  EXPECT_TRUE(builder.build_mesh().surfaces.empty());
  // Material and shadow flag must come through even when there is no geometry to draw.
  const auto instance = builder.make_instance(std::string("ruin"), false);
  EXPECT_TRUE(instance.mesh.surfaces.empty());
  EXPECT_EQ(instance.material, "ruin");
  EXPECT_FALSE(instance.cast_shadow);
}

// Input that spans no surface must be dropped whole: a partly added shape would leave the arrays
// out of step or produce NaN normals.
TEST(MeshBuilder, DegenerateInputAddsNothing) {
  const glm::vec4 g(0.5f, 0.5f, 0.5f, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    // Added to each failure message, since the cases share one loop.
    const char* name;
    std::function<void(MeshBuilder&)> add;
  } cases[] = {
      // clang-format off
      {"two equal corners", [&](MeshBuilder& b) { b.add_tri({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, g, g, g); }},
      {"collinear corners", [&](MeshBuilder& b) { b.add_tri({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, g, g, g); }},
      {"not a number", [&](MeshBuilder& b) { b.add_tri({nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, g, g, g); }},
      {"cylinder of zero length", [&](MeshBuilder& b) { b.add_cylinder({1, 2, 3}, {1, 2, 3}, 1, 1, 8, g); }},
      {"sphere without rings", [&](MeshBuilder& b) { b.add_sphere({0, 0, 0}, {1, 1, 1}, 0, 8, g, g); }},
      {"sphere without segments", [&](MeshBuilder& b) { b.add_sphere({0, 0, 0}, {1, 1, 1}, 4, 0, g, g); }},
      // clang-format on
  };

  // A fresh builder per case keeps leftovers of one case from being blamed on the next.
  for (const auto& entry : cases) {
    MeshBuilder builder;
    entry.add(builder);
    EXPECT_TRUE(builder.is_empty()) << entry.name;
    EXPECT_TRUE(builder.uv2().empty()) << entry.name;
    EXPECT_TRUE(builder.build_mesh().surfaces.empty()) << entry.name;
  }
}

// Uses a different colour per corner and a normal on one corner only, so that a swap of positions
// that forgets one of the other attributes is caught.
TEST(MeshBuilder, TriangleIsStoredClockwiseWithItsOwnCorners) {
  MeshBuilder builder;
  const glm::vec4 c0(1, 0, 0, 1), c1(0, 1, 0, 0.5f), c2(0, 0, 1, 0);
  const glm::vec3 given(0, 1, 0);
  // The two trailing arguments are the normals of p0 and p1. p0 gets none and falls back to the
  // face normal, (1,0,0) x (0,1,0) = (0,0,1); p1's normal has to follow p1 into the last stored
  // slot.
  builder.add_tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, c0, c1, c2, std::nullopt, given);
  ASSERT_EQ(builder.verts().size(), 3u);
  expect_near(builder.verts()[0], {0, 0, 0}, "p0 first");
  expect_near(builder.verts()[1], {0, 1, 0}, "p2 second");
  expect_near(builder.verts()[2], {1, 0, 0}, "p1 last");
  expect_near(builder.cols()[0], c0, "c0");
  expect_near(builder.cols()[1], c2, "c2 kept with its alpha");
  expect_near(builder.cols()[2], c1, "c1");
  expect_near(builder.norms()[0], {0, 0, 1}, "face normal");
  expect_near(builder.norms()[1], {0, 0, 1}, "face normal");
  expect_near(builder.norms()[2], given, "given corner normal");
  // Indices simply count up, because stored corners are not shared between triangles.
  EXPECT_EQ(builder.idx(), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(MeshBuilder, BoxFacesComeInOrderWithDerivedColours) {
  const glm::vec4 side(0.5f, 0.4f, 0.2f, 0.7f);
  // Moves each channel 8% of the way to white: 0.5 + 0.5 * 0.08 = 0.54 and 0.2 + 0.8 * 0.08 =
  // 0.264. Alpha stays 0.7.
  const glm::vec4 lighter(0.54f, 0.448f, 0.264f, 0.7f);
  // Takes a quarter off each channel: 0.5 * 0.75 = 0.375. Alpha stays 0.7 here too.
  const glm::vec4 darker(0.375f, 0.3f, 0.15f, 0.7f);
  const glm::vec4 given_top(0.1f, 0.9f, 0.1f, 1.0f);
  const glm::vec3 size(2, 4, 6);
  // Listed in the order the builder emits the faces: +x, -x, +y, -y, +z, -z. The loop below and
  // the fixed offsets in the turned box test depend on that order.
  const struct {
    glm::vec3 normal;
    glm::vec4 derived;       // colour with the sentinel top
    glm::vec4 explicit_top;  // colour with a given top
  } faces[] = {
      {{1, 0, 0}, side, side},      {{-1, 0, 0}, side, side}, {{0, 1, 0}, lighter, given_top},
      {{0, -1, 0}, darker, darker}, {{0, 0, 1}, side, side},  {{0, 0, -1}, side, side},
  };
  MeshBuilder derived;
  derived.add_box({0, 0, 0}, size, glm::mat3(1.0f), side);
  MeshBuilder with_top;
  with_top.add_box({0, 0, 0}, size, glm::mat3(1.0f), side, given_top);
  // Six faces of two triangles with three corners each. Asserted, not just expected, because the
  // loop below indexes up to entry 35.
  ASSERT_EQ(derived.verts().size(), 36u);
  ASSERT_EQ(with_top.verts().size(), 36u);
  for (std::size_t f = 0; f < 6; ++f) {
    const std::string what = "face " + std::to_string(f);
    for (std::size_t v = 6 * f; v < 6 * f + 6; ++v) {
      expect_near(derived.norms()[v], faces[f].normal, what);
      expect_near(derived.cols()[v], faces[f].derived, what);
      expect_near(with_top.cols()[v], faces[f].explicit_top, what);
      // Every corner lies on the face's plane, half the size out along its normal.
      EXPECT_NEAR(glm::dot(derived.verts()[v], faces[f].normal),
                  glm::dot(size * 0.5f, glm::abs(faces[f].normal)), kEps)
          << what;
    }
  }
}

TEST(MeshBuilder, TurnedBoxTakesItsSizeInItsOwnFrame) {
  // The size has three different extents so that a box scaled along world axes instead of its own
  // would put its corners elsewhere.
  MeshBuilder builder;
  const glm::vec4 side(0.5f, 0.5f, 0.5f, 1.0f);
  builder.add_box_rot({10, 0, 0}, {4, 1, 2}, std::numbers::pi_v<float> / 2, side);
  ASSERT_EQ(builder.verts().size(), 36u);
  // Own +x turns to world -z, own +z to world +x.
  for (std::size_t v = 0; v < 6; ++v) {
    // The own x extent of 4 puts this face 4 / 2 = 2 units out, at z = -2. Its corners spread
    // along world x by half the own z extent, 2 / 2 = 1, on either side of the centre at x = 10.
    expect_near(builder.norms()[v], {0, 0, -1}, "own +x face");
    EXPECT_NEAR(builder.verts()[v].z, -2.0f, kEps);
    EXPECT_NEAR(std::abs(builder.verts()[v].x - 10.0f), 1.0f, kEps);
  }
  // Entry 24 opens face 4 (+z) and entry 18 opens face 3 (-y), at six entries per face.
  expect_near(builder.norms()[24], {1, 0, 0}, "own +z face");
  expect_near(builder.cols()[18], darkened(side, 0.25f), "derived bottom");
}

// Every shape the map check run looks at: counts, the stored-order invariant, and each face looking
// away from the shape's inside.
TEST(MeshBuilder, ShapesAreWoundOutward) {
  const glm::vec4 side(0.4f, 0.5f, 0.6f, 1.0f);
  const glm::vec4 top(0.9f, 0.9f, 0.9f, 1.0f);
  const float off_vertical = 15.0f * std::numbers::pi_v<float> / 180.0f;
  const glm::vec3 tilted_axis(std::sin(off_vertical), std::cos(off_vertical), 0.0f);
  // The left factor is a rotation about z, since 0.8 * 0.8 + 0.6 * 0.6 = 1. Combined with the yaw,
  // no axis of the box stays aligned with the world.
  const glm::mat3 turned =
      glm::mat3(glm::vec3(0.8f, 0.6f, 0.0f), glm::vec3(-0.6f, 0.8f, 0.0f), glm::vec3(0, 0, 1)) *
      MeshBuilder::yaw_rotation(0.7f);
  // The expected counts follow from the arguments. A closed cylinder of n segments has 2n side and
  // 2n cap triangles, so 6 gives 24. A cone loses one cap and half its sides, leaving 2n = 12. A
  // sphere of r rings and s segments has 2s(r - 1), because the rings at the poles have single
  // triangles: 3 and 4 give 16.
  const struct {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    std::size_t triangles;
    // A point strictly within the shape. The shapes are convex, so each face must look away from
    // it, whichever point is chosen.
    glm::vec3 inside;
  } cases[] = {
      // clang-format off
      {"unit box", [&](MeshBuilder& b) { b.add_box({0, 0, 0}, {1, 1, 1}, glm::mat3(1.0f), side); },
       12, {0, 0, 0}},
      {"tilted box", [&](MeshBuilder& b) { b.add_box({3, 1, -2}, {1, 2, 3}, turned, side); }, 12, {3, 1, -2}},
      {"yawed box", [&](MeshBuilder& b) { b.add_box_rot({0, 5, 0}, {3, 1, 2}, 2.1f, side); }, 12, {0, 5, 0}},
      {"vertical cylinder", [&](MeshBuilder& b) { b.add_cylinder({0, 0, 0}, {0, 2, 0}, 1, 1, 6, side); },
       24, {0, 1, 0}},
      {"cylinder pointing down", [&](MeshBuilder& b) { b.add_cylinder({0, 2, 0}, {0, 0, 0}, 1, 1, 6, side); },
       24, {0, 1, 0}},
      {"open cylinder",
       [&](MeshBuilder& b) { b.add_cylinder({0, 0, 0}, {0, 2, 0}, 1, 1, 6, side, top, false); },
       12, {0, 1, 0}},
      {"lying cylinder", [&](MeshBuilder& b) { b.add_cylinder({-2, 1, 0}, {2, 1, 0}, 0.5f, 0.5f, 8, side); },
       32, {0, 1, 0}},
      {"cylinder near vertical",
       [&](MeshBuilder& b) { b.add_cylinder({0, 0, 0}, tilted_axis * 4.0f, 1, 1, 6, side); },
       24, tilted_axis * 2.0f},
      {"slanted frustum", [&](MeshBuilder& b) { b.add_cylinder({0, 0, 0}, {1, 2, 3}, 1.0f, 0.4f, 10, side); },
       40, {0.5f, 1.0f, 1.5f}},
      {"cone", [&](MeshBuilder& b) { b.add_cylinder({0, 0, 0}, {0, 3, 0}, 1, 0, 6, side); }, 12, {0, 1, 0}},
      {"cone upside down", [&](MeshBuilder& b) { b.add_cylinder({0, 0, 0}, {0, 3, 0}, 0, 1, 6, side); },
       12, {0, 2, 0}},
      {"small sphere", [&](MeshBuilder& b) { b.add_sphere({0, 0, 0}, {1, 1, 1}, 3, 4, side, top); },
       16, {0, 0, 0}},
      {"sphere off the origin", [&](MeshBuilder& b) { b.add_sphere({5, 2, -3}, {1, 1, 1}, 6, 8, side, top); },
       80, {5, 2, -3}},
      {"ellipsoid", [&](MeshBuilder& b) { b.add_sphere({0, 0, 0}, {3, 0.5f, 1}, 8, 12, side, top); },
       168, {0, 0, 0}},
      // clang-format on
  };

  for (const auto& c : cases) {
    MeshBuilder builder;
    c.add(builder);
    const std::size_t n = builder.verts().size();
    // These sizes are asserted first because the loop below indexes all four arrays up to 3 *
    // triangles - 1.
    ASSERT_EQ(n, 3 * c.triangles) << c.name;
    ASSERT_EQ(builder.norms().size(), n) << c.name;
    ASSERT_EQ(builder.cols().size(), n) << c.name;
    ASSERT_EQ(builder.idx().size(), n) << c.name;
    for (std::size_t t = 0; t < c.triangles; ++t) {
      const glm::vec3 inward = stored_cross(builder, t);
      // The winding's normal points inward and the stored normal outward, so the product is
      // negative. A flat face gives about -1; smooth corner normals lean away from the face, hence
      // the looser bound of -0.2.
      EXPECT_LE(glm::dot(inward, builder.norms()[3 * t]), -0.2f) << c.name << " triangle " << t;
      const glm::vec3 centroid =
          (builder.verts()[3 * t] + builder.verts()[3 * t + 1] + builder.verts()[3 * t + 2]) / 3.0f;
      // Checks the winding against the shape itself. Without it, a shape with both winding and
      // normals turned inside out would pass the test above.
      EXPECT_LT(glm::dot(inward, centroid - c.inside), 0.0f) << c.name << " triangle " << t;
      for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(builder.idx()[3 * t + k], 3 * t + k) << c.name;
    }
    const CpuMesh mesh = builder.build_mesh();
    ASSERT_EQ(mesh.surfaces.size(), 1u) << c.name;
    EXPECT_EQ(mesh.triangle_count(), c.triangles) << c.name;
    // The second UV set was not switched on, so the surface carries none.
    EXPECT_TRUE(mesh.surfaces[0].uv2.empty()) << c.name;
  }
}

TEST(MeshBuilder, CylinderCapsFaceAlongTheAxisWithTheirColours) {
  const glm::vec4 side(0.5f, 0.5f, 0.5f, 1.0f);
  const glm::vec4 top(1.0f, 0.0f, 0.0f, 1.0f);
  const glm::vec4 bottom = darkened(side, 0.2f);
  // The p1 end takes the top colour whichever way the axis points.
  const struct {
    const char* name;
    float p1_y;
  } cases[] = {{"axis up", 2.0f}, {"axis down", -2.0f}};
  for (const auto& c : cases) {
    MeshBuilder builder;
    builder.add_cylinder({0, 0, 0}, {0, c.p1_y, 0}, 1, 1, 6, side, top);
    ASSERT_EQ(builder.verts().size(), 72u) << c.name;
    int p1_caps = 0;
    int p0_caps = 0;
    // With 6 segments the sides fill triangles 0 to 11 and the caps 12 to 23.
    for (std::size_t t = 12; t < 24; ++t) {
      const glm::vec3 normal = builder.norms()[3 * t];
      // A cap is flat across the axis, so the height of one corner tells which end the triangle
      // belongs to.
      const bool at_p1 = std::abs(builder.verts()[3 * t].y - c.p1_y) < kEps;
      // The outward direction flips with the axis. For p1_y = -2 the p1 cap compares true == false
      // and must face down, while the p0 cap compares false == false and must face up.
      expect_near(normal, {0, at_p1 == (c.p1_y > 0) ? 1.0f : -1.0f, 0}, c.name);
      expect_near(builder.cols()[3 * t], at_p1 ? top : bottom, c.name);
      ++(at_p1 ? p1_caps : p0_caps);
    }
    EXPECT_EQ(p1_caps, 6) << c.name;
    EXPECT_EQ(p0_caps, 6) << c.name;
    // The sides are smooth: radial corner normals.
    for (std::size_t v = 0; v < 36; ++v) {
      const glm::vec3 p = builder.verts()[v];
      // The radii at both ends are equal, so the side normal has no part along the axis and is the
      // corner's position without its height.
      expect_near(builder.norms()[v], glm::normalize(glm::vec3(p.x, 0, p.z)), c.name);
    }
  }
}

TEST(MeshBuilder, CapColourDefaultsToTheLighterSide) {
  const glm::vec4 side(0.5f, 0.5f, 0.5f, 1.0f);
  MeshBuilder builder;
  builder.add_cylinder({0, 0, 0}, {0, 1, 0}, 1, 1, 3, side);
  // Three segments make 6 side triangles, so entry 3 * 6 = 18 is the first cap corner. The p1 cap
  // is stored before the p0 cap.
  expect_near(builder.cols()[3 * 6], lightened(side, 0.08f), "p1 cap");
}

TEST(MeshBuilder, SphereBlendsFromLowAtTheBottomToHighAtTheTop) {
  // Blue is the same at both ends while red, green and alpha differ, so each channel must be
  // blended by itself, alpha included.
  const glm::vec4 low(0.0f, 0.0f, 0.2f, 0.0f);
  const glm::vec4 high(1.0f, 0.8f, 0.2f, 1.0f);
  MeshBuilder builder;
  builder.add_sphere({0, 10, 0}, {2, 3, 2}, 4, 6, low, high);
  ASSERT_FALSE(builder.is_empty());
  for (std::size_t v = 0; v < builder.verts().size(); ++v) {
    const float height = builder.verts()[v].y - 10.0f;
    // Maps height linearly onto the blend: -3 gives 0, the centre gives 0.5 and 3 gives 1. The
    // clamp absorbs rounding at the poles.
    const float t = std::clamp((height / 3.0f + 1.0f) / 2.0f, 0.0f, 1.0f);
    expect_near(builder.cols()[v], low + (high - low) * t, "vertex " + std::to_string(v));
    // The true ellipsoid normal: the position scaled by the inverse square radii.
    const glm::vec3 p = builder.verts()[v] - glm::vec3(0, 10, 0);
    // The radii 2, 3 and 2 are squared to 4, 9 and 4. Normalising the plain position would be
    // right for a true sphere only.
    expect_near(builder.norms()[v], glm::normalize(p / glm::vec3(4, 9, 4)), "normal " + std::to_string(v));
  }
}

TEST(MeshBuilder, QuadsDoubleAndSolid) {
  const glm::vec4 a(1, 0, 0, 1), b(0, 1, 0, 1), c(0, 0, 1, 1), d(1, 1, 0, 1);
  const glm::vec3 p0(0, 0, 0), p1(1, 0, 0), p2(1, 1, 0), p3(0, 1, 0);

  MeshBuilder both_sides;
  // The back is a second quad with its own six corners and opposite normals, so either side can be
  // lit correctly.
  both_sides.add_quad_double(p0, p1, p2, p3, a, b, c, d);
  ASSERT_EQ(both_sides.verts().size(), 12u);
  for (std::size_t v = 0; v < 12; ++v)
    expect_near(both_sides.norms()[v], {0, 0, v < 6 ? 1.0f : -1.0f}, "side");
  // The back quad starts at p3 with its colour.
  expect_near(both_sides.verts()[6], p3, "back quad corner");
  expect_near(both_sides.cols()[6], d, "back quad colour");

  MeshBuilder solid;
  // The second corner gets the sentinel and the fourth is left out; both take the first corner's
  // colour. Only p2 shows c, at stored positions 1 and 5.
  solid.add_quad_solid(p0, p1, p2, p3, a, MeshBuilder::DERIVED_COLOR, c);
  ASSERT_EQ(solid.verts().size(), 6u);
  // Stored corners: (p0, p2, p1) and (p0, p3, p2).
  const glm::vec4 expected[] = {a, c, a, a, a, c};
  for (std::size_t v = 0; v < 6; ++v)
    expect_near(solid.cols()[v], expected[v], "corner " + std::to_string(v));
}

TEST(MeshBuilder, SecondUvSetCarriesTheBuildingCode) {
  const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
  MeshBuilder builder;
  builder.use_uv2 = true;
  builder.bid = 4.0f;
  builder.aux_v = 0.5f;
  builder.add_tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, grey, grey, grey);
  // The codes are read as geometry is added, not when the mesh is built, so the triangle keeps (4,
  // 0.5) and the box gets zeros.
  builder.bid = 0.0f;
  builder.aux_v = 0.0f;
  builder.add_box({0, 0, 0}, {1, 1, 1}, glm::mat3(1.0f), grey);
  const CpuMesh mesh = builder.build_mesh();
  ASSERT_EQ(mesh.surfaces.size(), 1u);
  const auto& uv2 = mesh.surfaces[0].uv2;
  // 3 corners of the triangle plus 36 of the box.
  ASSERT_EQ(uv2.size(), 39u);
  for (std::size_t v = 0; v < uv2.size(); ++v) {
    EXPECT_EQ(uv2[v], v < 3 ? glm::vec2(4.0f, 0.5f) : glm::vec2(0.0f, 0.0f)) << v;
  }
}

TEST(MeshBuilder, SecondUvSetTurnedOnLateIsLeftOut) {
  const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
  MeshBuilder builder;
  builder.add_tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, grey, grey, grey);
  // The first triangle has no second UVs, so the set could cover only three of the six corners.
  // Since a surface needs one entry per vertex, the mesh goes without the set.
  builder.use_uv2 = true;
  builder.add_tri({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, grey, grey, grey);
  const CpuMesh mesh = builder.build_mesh();
  ASSERT_EQ(mesh.surfaces.size(), 1u);
  EXPECT_EQ(mesh.surfaces[0].positions.size(), 6u);
  EXPECT_TRUE(mesh.surfaces[0].uv2.empty());
}

}  // namespace
}  // namespace quarn
