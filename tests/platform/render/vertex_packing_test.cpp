/*
 * Checks how a surface's arrays are packed into interleaved vertex bytes, and what a mesh
 * remembers once its arrays are released. The layout depends on the data: absent arrays take no
 * room, colours outside 0 to 1 widen to floats, and a second coordinate set with y at zero shrinks
 * to one float. The cases therefore check the stride and attribute list first, then read values
 * back at the reported offsets.
 */
#include "platform/render/vertex_packing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/mesh.h"

namespace quarn {
namespace {

// The signed 10-bit field `k` (0 = x) of a packed normal as a fraction.
float field(std::uint32_t word, int k) {
  auto bits = static_cast<std::int32_t>((word >> (10 * k)) & 0x3ffu);
  // Two's complement in ten bits: 512 and above are negative, so 513 becomes -511 and the fraction
  // -1.
  if (bits >= 512) bits -= 1024;
  return static_cast<float>(bits) / 511.0f;
}

TEST(VertexPacking, NormalsFitTenBitsAndOutOfRangeValuesClamp) {
  const glm::vec3 cases[] = {{0, 1, 0}, {0, -1, 0}, {0.6f, 0, -0.8f}, {1.7f, -3.0f, 0.25f}};
  for (const glm::vec3& n : cases) {
    const std::uint32_t word = pack_normal10(n);
    // The clamp turns 1.7 and -3.0 into 1 and -1. The tolerance is one step of the ten-bit scale.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(field(word, k), std::clamp(n[k], -1.0f, 1.0f), 1.0f / 511.0f);
    EXPECT_EQ(word >> 30, 0u);
  }
}

TEST(VertexPacking, ShellVerticesTakeThirtySixBytesAndKeepTheirValues) {
  Surface s;
  s.positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  s.normals.assign(3, {0, 0, 1});
  s.colors = {{0.2f, 0.4f, 0.6f, 0.9f}, {1, 1, 1, 0.1f}, {0, 0, 0, 0.5f}};
  s.uv0 = {{0, 0}, {412.5f, 0}, {0, 300.25f}};
  s.uv2.assign(3, {131072.0f, 0.72f});
  const PackedVertices packed = pack_vertices(s);
  // Position 12 bytes, normal 4, colour 4 and two coordinate sets of 8 each: 36. The attributes
  // are listed in that order, which the indices below rely on.
  EXPECT_EQ(packed.stride, 36u);
  ASSERT_EQ(packed.bytes.size(), 3u * 36u);
  ASSERT_EQ(packed.attributes.size(), 5u);
  EXPECT_EQ(packed.attributes[2].format, PackedAttribute::Format::UnsignedByte4);
  // Reading the second vertex also tests the stride; the first would look right with a wrong one.
  const std::uint8_t* second = packed.bytes.data() + packed.stride;
  glm::vec3 position;
  std::memcpy(&position, second + packed.attributes[0].offset, sizeof(position));
  EXPECT_EQ(position, glm::vec3(4, 5, 6));
  // 0.1 * 255 is 25.5 and must round up to 26; cutting off the fraction would give 25.
  EXPECT_EQ(second[packed.attributes[2].offset + 3], 26);  // alpha 0.1, the style code
  glm::vec2 uv, uv2;
  std::memcpy(&uv, second + packed.attributes[3].offset, sizeof(uv));
  std::memcpy(&uv2, second + packed.attributes[4].offset, sizeof(uv2));
  EXPECT_EQ(uv, glm::vec2(412.5f, 0));
  EXPECT_EQ(uv2.x, 131072.0f) << "building codes stay exact";
}

// The baked props code only their building in the second set: one float of it, kept exact.
TEST(VertexPacking, PropVerticesKeepTheirBuildingCodeInOneFloat) {
  Surface s;
  s.positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  s.normals.assign(3, {0, 1, 0});
  s.colors.assign(3, {0.5f, 0.5f, 0.52f, 1.0f});
  s.uv2 = {{75001.0f, 0}, {0, 0}, {42.0f, 0}};
  const PackedVertices packed = pack_vertices(s);
  // With no first coordinate set this is 12 + 4 + 4 bytes and a single float: 24.
  EXPECT_EQ(packed.stride, 24u);
  ASSERT_EQ(packed.attributes.size(), 4u);
  EXPECT_EQ(packed.attributes[3].components, 1);
  float code = 0;
  std::memcpy(&code, packed.bytes.data() + packed.attributes[3].offset, sizeof(code));
  EXPECT_EQ(code, 75001.0f);
  // One vertex with a y that isn't zero widens the set for the whole surface, from 24 to 28 bytes.
  s.uv2[1].y = 0.5f;
  EXPECT_EQ(pack_vertices(s).stride, 28u) << "a set that uses y keeps both";
}

// Colours above 1 (emissive effects) or below 0 stay floats rather than clamp.
TEST(VertexPacking, ColoursOutsideZeroToOneStayFloats) {
  Surface s;
  s.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // A single vertex above 1 is enough to turn the whole attribute into four floats: 12 + 16 = 28
  // bytes.
  s.colors = {{4, 2, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  const PackedVertices packed = pack_vertices(s);
  ASSERT_EQ(packed.attributes.size(), 2u);
  EXPECT_EQ(packed.attributes[1].format, PackedAttribute::Format::Float);
  EXPECT_EQ(packed.stride, 28u);
}

// A released surface keeps what drawing and culling need.
TEST(Mesh, ReleasedArraysKeepCountsBoundsAndMaterial) {
  Mesh mesh;
  Surface s;
  s.positions = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, 1}};
  s.indices = {0, 1, 2, 1, 3, 2};
  s.material = Material::make_pbr();
  ASSERT_TRUE(mesh.add_surface(s));
  const Aabb bounds = mesh.aabb();
  mesh.release_arrays(0);
  EXPECT_TRUE(mesh.surface(0).positions.empty());
  EXPECT_EQ(mesh.surface(0).material, s.material);
  EXPECT_EQ(mesh.surface_vertex_count(0), 4u);
  EXPECT_EQ(mesh.surface_index_count(0), 6u);
  EXPECT_EQ(mesh.triangle_count(), 2u);
  // Adding a surface after the release shows that the mesh merges with the bounds it remembered,
  // since the first surface's positions are no longer there to measure.
  Surface other = s;
  for (auto& p : other.positions) p += glm::vec3(10, 0, 0);
  ASSERT_TRUE(mesh.add_surface(other));
  EXPECT_EQ(mesh.aabb(), bounds.merged(Aabb::from_points(other.positions.data(), other.positions.size())));
}

}  // namespace
}  // namespace quarn
