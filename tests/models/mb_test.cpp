#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "models/mb.h"
#include "models/palette.h"

namespace quarn {
namespace {

const glm::vec4 GREY = paint({0.5f, 0.5f, 0.5f, 1.0f});

struct PrimitiveCase {
  const char* name;
  std::function<void(MB&)> build;
  std::size_t triangles;
  glm::vec3 inside;  // every triangle must face away from it
};

// Counts from the primitives' definitions; a repeated profile point and a zero-length axis add no
// triangle at all.
const PrimitiveCase PRIMITIVES[] = {
    {"box", [](MB& b) { b.box({1, 2, 3}, {2, 1, 4}, GREY); }, 12, {1, 2, 3}},
    {"turned box", [](MB& b) { b.box({0, 0, 0}, {2, 1, 4}, GREY, {0.3f, 1.1f, -0.4f}); }, 12, {0, 0, 0}},
    {"cylinder with caps", [](MB& b) { b.cyl({0, 0, 0}, {0, 0, 2}, 1.0f, 0.5f, 12, GREY); }, 48, {0, 0, 1}},
    {"cylinder without caps", [](MB& b) { b.cyl({0, 0, 0}, {1, 1, 0}, 0.4f, 0.4f, 12, GREY, false); }, 24, {0.5f, 0.5f, 0}},
    {"cone", [](MB& b) { b.cyl({0, 0, 0}, {0, 3, 0}, 1.0f, 0.0f, 8, GREY); }, 16, {0, 1.5f, 0}},
    {"zero-length axis", [](MB& b) { b.cyl({1, 1, 1}, {1, 1, 1}, 1.0f, 1.0f, 12, GREY); }, 0, {1, 1, 1}},
    {"sphere", [](MB& b) { b.sphere({0, 1, 0}, {1, 2, 0.5f}, GREY); }, 100, {0, 1, 0}},
    {"prism with a repeated point",
     [](MB& b) { b.prism_x({{0, 0}, {2, 0}, {2, 0}, {2, 1}, {0, 1}}, -1.0f, 1.0f, GREY); },
     16, {0, 0.5f, 1}},
    {"prism along z", [](MB& b) { b.prism_z({{0, 0}, {1, 0}, {0.5f, 1}}, 0.0f, 3.0f, GREY); }, 12, {0.5f, 0.33f, 1.5f}},
    {"two-point profile", [](MB& b) { b.prism_x({{0, 0}, {1, 1}}, 0.0f, 1.0f, GREY); }, 0, {0, 0, 0}},
    {"wing with swapped stations", [](MB& b) { b.wing(1.0f, 5.0f, 0.5f, 0.5f, -1.5f, 2.0f, -2.0f, 0.2f, GREY); }, 12,
     {2.75f, 1.0f, -0.25f}},
};

class MbPrimitives : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(MbPrimitives, CountTrianglesAndFaceAwayFromTheirInside) {
  const PrimitiveCase& c = GetParam();
  MB b;
  c.build(b);
  ASSERT_EQ(b.triangle_count(), c.triangles);
  ASSERT_EQ(b.normals().size(), b.positions().size());
  for (std::size_t i = 0; i < b.positions().size(); i += 3) {
    const glm::vec3 a = b.positions()[i], p1 = b.positions()[i + 1], p2 = b.positions()[i + 2];
    const glm::vec3 outward = glm::normalize(glm::cross(p1 - a, p2 - a));
    // The stored normal is the corners' own (b - a) x (c - a), and it points away from the inside.
    EXPECT_NEAR(glm::dot(outward, b.normals()[i]), 1.0f, 1e-4f) << c.name << " triangle " << i / 3;
    EXPECT_GT(glm::dot(outward, (a + p1 + p2) / 3.0f - c.inside), 0.0f) << c.name << " triangle " << i / 3;
    EXPECT_EQ(b.colours()[i], GREY);
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, MbPrimitives, testing::ValuesIn(PRIMITIVES),
                         [](const testing::TestParamInfo<MbPrimitives::ParamType>& row) {
                           std::string name = row.param.name;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST(Mb, AnUnturnedBoxHasAxisAlignedNormals) {
  MB b;
  b.box({0, 0, 0}, {2, 1, 4}, GREY);
  for (const glm::vec3& n : b.normals()) {
    EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f, 1e-6f);
  }
}

// Euler angles turn roll first and yaw last: a quarter yaw lays the box's length along x.
TEST(Mb, BoxRotationTurnsYawLast) {
  MB b;
  b.box({0, 0, 0}, {2, 1, 4}, GREY, {0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f});
  float max_x = 0.0f;
  for (const glm::vec3& p : b.positions()) max_x = std::max(max_x, p.x);
  EXPECT_NEAR(max_x, 2.0f, 1e-5f);
}

// The ring's first point is u = dir x ref: ref is +x for a vertical axis and up for one tilted more than
// about 23 degrees from vertical.
TEST(Mb, CylinderRingFrameFollowsTheAxis) {
  MB vertical;
  vertical.cyl({0, 0, 0}, {0, 2, 0}, 1.0f, 1.0f, 8, GREY, false);
  bool found = false;
  for (const glm::vec3& p : vertical.positions()) found = found || glm::distance(p, glm::vec3(0, 0, -1)) < 1e-5f;
  EXPECT_TRUE(found) << "no ring point at (0, 0, -1)";
  MB tilted;
  const glm::vec3 dir = glm::normalize(glm::vec3(0.5f, 1.0f, 0.0f));  // about 27 degrees from vertical
  tilted.cyl({0, 0, 0}, dir * 2.0f, 1.0f, 1.0f, 8, GREY, false);
  const glm::vec3 u = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0)));
  found = false;
  for (const glm::vec3& p : tilted.positions()) found = found || glm::distance(p, u) < 1e-5f;
  EXPECT_TRUE(found) << "no ring point along dir x up";
}

TEST(Mb, WheelTreadCountChangesAtRadius042) {
  MB small;
  small.wheel_x({0, 0, 0}, 0.4f, 0.3f, GREY, GREY);
  MB large;
  large.wheel_x({0, 0, 0}, 0.42f, 0.3f, GREY, GREY);
  // Tyre, sidewall and hub frustums, 6 hub bars and 10 lugs, then 10 or 14 tread blocks of 12 triangles.
  const std::size_t without_treads = 64 + 56 + 48 + 6 * 12 + 10 * 12;
  EXPECT_EQ(small.triangle_count(), without_treads + 10 * 12);
  EXPECT_EQ(large.triangle_count(), without_treads + 14 * 12);
}

TEST(Mb, SphereDefaultsComeFromTheBuilder) {
  MB accessory_like(8, 5);
  accessory_like.sphere({0, 0, 0}, glm::vec3(1.0f), GREY);
  EXPECT_EQ(accessory_like.triangle_count(), 8u * 5u * 2u - 2u * 8u);
}

}  // namespace
}  // namespace quarn
