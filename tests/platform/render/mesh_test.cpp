/*
 * Checks that a mesh refuses inconsistent surfaces and keeps its bounds and per-surface revisions
 * in step as surfaces are added, replaced and swapped. The mesh tests start from one small
 * triangle and spoil or shift copies of it. A separate test turns a box and checks the box that
 * encloses the result.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace quarn {
namespace {

Surface triangle() {
  Surface s;
  s.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  return s;
}

TEST(Mesh, RefusesInconsistentSurfaces) {
  struct Case {
    const char* what;
    Surface surface;
  };
  std::vector<Case> cases;
  cases.push_back({"normals short", triangle()});
  // One normal for three positions: an attribute that is filled at all must match the vertex
  // count.
  cases.back().surface.normals = {{0, 0, 1}};
  cases.push_back({"index out of range", triangle()});
  cases.back().surface.indices = {0, 1, 3};
  cases.push_back({"indices not in threes", triangle()});
  cases.back().surface.indices = {0, 1};
  cases.push_back({"vertices not in threes", triangle()});
  // A fourth vertex without indices leaves one over after the first triangle.
  cases.back().surface.positions.push_back({5, 5, 5});
  for (Case& c : cases) {
    Mesh mesh;
    EXPECT_FALSE(mesh.add_surface(std::move(c.surface))) << c.what;
    EXPECT_EQ(mesh.surface_count(), 0u) << c.what;
  }
}

TEST(Mesh, BoundsFollowEverySurfaceAndReplacement) {
  Mesh mesh;
  ASSERT_TRUE(mesh.add_surface(triangle()));
  Surface far = triangle();
  for (auto& p : far.positions) p += glm::vec3(10, -1, 4);
  ASSERT_TRUE(mesh.add_surface(far));
  EXPECT_EQ(mesh.aabb().position, glm::vec3(0, -1, 0));
  EXPECT_EQ(mesh.aabb().end(), glm::vec3(11, 2, 4));
  const auto before = mesh.surface_revision(1);
  // An empty surface is accepted and adds nothing to the bounds, so the box shrinks back to the
  // first triangle's.
  ASSERT_TRUE(mesh.set_surface(1, Surface{}));
  EXPECT_NE(mesh.surface_revision(1), before);
  EXPECT_EQ(mesh.aabb(), (Aabb{{0, 0, 0}, {1, 2, 0}}));
  EXPECT_FALSE(mesh.set_surface(5, triangle()));
  // A swap hands the old contents back and moves the bounds and the revision on.
  Surface swapped = far;
  const auto revision = mesh.surface_revision(0);
  ASSERT_TRUE(mesh.swap_surface(0, swapped));
  EXPECT_EQ(swapped.positions, triangle().positions);
  EXPECT_EQ(mesh.surface(0).positions, far.positions);
  EXPECT_NE(mesh.surface_revision(0), revision);
  EXPECT_EQ(mesh.aabb(), (Aabb{{10, -1, 4}, {1, 2, 0}}));
  // A refused swap changes neither side.
  Surface bad = triangle();
  bad.indices = {0, 1, 7};
  EXPECT_FALSE(mesh.swap_surface(0, bad));
  EXPECT_FALSE(mesh.swap_surface(5, swapped));
  EXPECT_EQ(bad.indices.size(), 3u);
  EXPECT_EQ(mesh.surface(0).positions, far.positions);
  EXPECT_EQ(swapped.positions, triangle().positions);
}

TEST(Aabb, TransformedBoxEnclosesTheTurnedCorners) {
  const Aabb box{{-1, 0, -2}, {2, 3, 4}};
  const glm::mat4 turn = glm::translate(glm::mat4(1), glm::vec3(5, 0, 0)) *
                         glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0));
  // A quarter turn about y sends z to x and x to -z: z from -2 to 2 becomes x from -2 to 2, then 3
  // to 7 after the shift by 5.
  const Aabb moved = box.transformed(turn);
  EXPECT_NEAR(moved.position.x, 3.0f, 1e-5f);
  EXPECT_NEAR(moved.size.x, 4.0f, 1e-5f);
  EXPECT_NEAR(moved.size.z, 2.0f, 1e-5f);
  EXPECT_NEAR(moved.size.y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace quarn
