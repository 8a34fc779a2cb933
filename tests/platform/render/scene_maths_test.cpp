/*
 * Checks the arithmetic behind the 3D scene against values worked out by hand: rotations and
 * parent transforms, camera projection, fading by distance, subtree copies and instanced batches.
 * The cases build small nodes or batches directly, with no tree or window, and read the results
 * back through the public methods. The shared helper compares vectors one component at a time,
 * because the matrix products carry rounding error. Values that are merely stored or copied are
 * compared exactly instead.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera3d.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/visibility_range.h"

namespace quarn {
namespace {

void expect_near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Node3D, EulerAnglesSurviveTheMatrixRoundTrip) {
  const glm::vec3 cases[] = {
      {0.3f, -1.2f, 0.1f}, {-1.0f, 2.5f, -0.7f}, {0.0f, 3.0f, 0.0f}, {1.2f, 0.0f, 1.4f}};
  for (const glm::vec3& euler : cases) {
    // Different angle triples can describe the same rotation, so the bases are compared column by
    // column and the angles themselves are not.
    const glm::mat3 basis = Node3D::basis_of(euler);
    const glm::mat3 again = Node3D::basis_of(Node3D::euler_of(basis));
    for (int c = 0; c < 3; ++c) expect_near(basis[c], again[c]);
  }
}

TEST(Node3D, SunRotationGivesTheDirectionTowardTheSun) {
  DirectionalLight3D sun;
  sun.rotation = glm::radians(glm::vec3(-29.0f, -42.0f, 0.0f));
  // The expected vector is local +z tilted by -29 degrees about x, then turned by -42 about y: y =
  // sin 29 = 0.485, x = -sin 42 * cos 29 = -0.585, z = cos 42 * cos 29 = 0.65.
  expect_near(sun.direction_to_light(), {-0.585f, 0.485f, 0.65f}, 1e-3f);
}

TEST(Node3D, GlobalTransformAndLookAtHonourTheParents) {
  Node3D root;
  root.position = {10, 0, 0};
  root.rotation = {0, glm::radians(90.0f), 0};
  root.scale = glm::vec3(2.0f);
  auto* child = root.add_child(std::make_unique<Node3D>());
  child->position = {0, 0, -1};
  // The parent turns -z into -x and doubles it.
  expect_near(child->global_position(), {8, 0, 0});
  // The target is a global point 5 above the child. Read in the parent's turned and doubled space
  // it would give another forward direction.
  child->look_at({8, 5, 0});
  // Column 2 is the node's own +z and still carries the parent's scale of 2, so it is normalised;
  // forward is its opposite.
  const glm::vec3 forward = -glm::normalize(glm::vec3(child->global_transform()[2]));
  expect_near(forward, {0, 1, 0});
}

TEST(Camera3D, ProjectsAndUnprojectsConsistently) {
  Camera3D camera;
  camera.fov = 45.0f;
  camera.near = 1.0f;
  camera.far = 40000.0f;
  camera.look_at_from({0, 100, 200}, {0, 0, 0});
  const glm::vec2 viewport{1280, 720};
  // The camera looks at the origin, so that point must land in the middle of the viewport, at 1280
  // / 2 and 720 / 2.
  const glm::vec2 centre = camera.unproject_position({0, 0, 0}, viewport);
  EXPECT_NEAR(centre.x, 640.0f, 0.01f);
  EXPECT_NEAR(centre.y, 360.0f, 0.01f);
  expect_near(camera.project_ray_normal(centre, viewport), glm::normalize(glm::vec3(0, -100, -200)));
  const glm::vec3 world{35, 4, -20};
  const glm::vec2 pixel = camera.unproject_position(world, viewport);
  // View space looks along -z, so the sign is flipped to get the positive depth along the view
  // axis that project_position takes. The straight-line distance to the point would be wrong away
  // from the centre.
  const float depth = -(camera.view_matrix() * glm::vec4(world, 1.0f)).z;
  expect_near(camera.project_position(pixel, depth, viewport), world, 1e-2f);
  // Points above the image centre have smaller y pixels.
  EXPECT_LT(camera.unproject_position({0, 30, 0}, viewport).y, 360.0f);
  EXPECT_FALSE(camera.is_position_behind({0, 0, 0}));
  // This point is on the line from the target through the camera at (0, 100, 200), half as far
  // again, and so behind it.
  EXPECT_TRUE(camera.is_position_behind({0, 150, 300}));
}

TEST(Camera3D, RollTurnsTheImageAboutTheViewAxis) {
  Camera3D camera;
  camera.look_at_from({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, glm::radians(90.0f));
  // Rolled a quarter turn, the camera's own up is the world's -x.
  expect_near(glm::vec3(camera.global_transform()[1]), {-1, 0, 0});
}

TEST(VisibilityRange, NearMeshAndFarProxyCrossFade) {
  // The mesh fades out over the last 320 before 2600 while the proxy fades in over the first 320
  // after 2280, the same stretch. At 2440 the mesh has (2600 - 2440) / 320 = 0.5 left. The proxy's
  // end of 0 means no far limit, as the check at 50000 shows.
  const VisibilityRange near_mesh{0.0f, 0.0f, 2600.0f, 320.0f, true};
  const VisibilityRange proxy{2280.0f, 320.0f, 0.0f, 0.0f, true};
  struct Case {
    float distance;
    float near_opacity;
  };
  for (const Case c : {Case{100, 1}, Case{2280, 1}, Case{2440, 0.5f}, Case{2600, 0}, Case{2700, 0}}) {
    EXPECT_NEAR(near_mesh.opacity_at(c.distance), c.near_opacity, 1e-5f) << c.distance;
    if (c.distance >= 2280.0f) {
      EXPECT_NEAR(near_mesh.opacity_at(c.distance) + proxy.opacity_at(c.distance), 1.0f, 1e-5f) << c.distance;
    }
  }
  EXPECT_EQ(proxy.opacity_at(2000.0f), 0.0f);
  EXPECT_EQ(proxy.opacity_at(50000.0f), 1.0f);
  // With fading off the margins of 5 give no partial values: 19.9 is still fully opaque, where a
  // fade would leave 0.1 / 5 = 0.02.
  const VisibilityRange popping{10.0f, 5.0f, 20.0f, 5.0f, false};
  EXPECT_EQ(popping.opacity_at(9.0f), 0.0f);
  EXPECT_EQ(popping.opacity_at(19.9f), 1.0f);
  EXPECT_EQ(popping.opacity_at(20.1f), 0.0f);
}

TEST(SubtreeCopy, KeepsKindsAndPlacementAndSharesResources) {
  Node3D root("model");
  auto* hull = root.add_child(std::make_unique<MeshInstance3D>("hull"));
  hull->mesh = make_box_mesh();
  hull->material_override = Material::make_pbr();
  hull->cast_shadow = false;
  auto* turret = hull->add_child(std::make_unique<Node3D>("turret"));
  turret->position = {0, 2, 0};
  turret->set_meta("spin_speed", 3.5);
  turret->set_meta("scratch", true);
  // Metadata is copied by request: a key missing from this list, such as "scratch", stays behind.
  constexpr std::string_view kKeys[] = {"spin_speed"};
  const auto copy = copy_subtree(root, kKeys);
  ASSERT_EQ(copy->child_count(), 1u);
  auto* hull_copy = dynamic_cast<MeshInstance3D*>(copy->child(0));
  ASSERT_NE(hull_copy, nullptr);
  EXPECT_EQ(hull_copy->name(), "hull");
  // Equal handles mean the copy points at the same mesh and material; neither is duplicated.
  EXPECT_EQ(hull_copy->mesh, hull->mesh);
  EXPECT_EQ(hull_copy->material_override, hull->material_override);
  EXPECT_FALSE(hull_copy->cast_shadow);
  auto* turret_copy = dynamic_cast<Node3D*>(hull_copy->find_child("turret"));
  ASSERT_NE(turret_copy, nullptr);
  EXPECT_EQ(turret_copy->position, glm::vec3(0, 2, 0));
  ASSERT_NE(turret_copy->meta_as<double>("spin_speed"), nullptr);
  EXPECT_EQ(*turret_copy->meta_as<double>("spin_speed"), 3.5);
  EXPECT_FALSE(turret_copy->has_meta("scratch"));
  // Placement, unlike the resources, belongs to each copy, so moving one turret must leave the
  // other at y = 2.
  turret_copy->position.y = 5;
  EXPECT_EQ(turret->position.y, 2.0f);
}

TEST(MultiMesh, BoundsCoverTheVisibleInstancesOnly) {
  MultiMesh field;
  field.mesh = make_box_mesh({2, 2, 2});
  field.set_instance_count(3);
  field.set_instance_transform(0, glm::translate(glm::mat4(1), {10, 0, 0}));
  field.set_instance_transform(2, glm::translate(glm::mat4(1), {0, 0, -50}));
  // A box of size 2 reaches 1 each way from its centre, so instance 2 sets the lowest z at -50 - 1
  // and instance 0 the highest x at 10 + 1.
  EXPECT_EQ(field.aabb().position, glm::vec3(-1, -1, -51));
  EXPECT_EQ(field.aabb().end(), glm::vec3(11, 1, 1));
  // The count keeps the first instances, so the one at z = -50 drops out of both the bounds and
  // the data.
  field.set_visible_instance_count(2);
  EXPECT_EQ(field.aabb().position.z, -1.0f);
  EXPECT_EQ(field.instance_data().size(), 2u * 24u);
}

TEST(MultiMesh, RefilledBatchesDrawWhatWasAddedSinceTheClear) {
  MultiMesh batch;
  batch.mesh = make_box_mesh({2, 2, 2});
  batch.set_instance_count(5);
  // Leaves a value in slot 0 that the refill must not bring back: the custom data is expected to
  // be zero once the slot is used again.
  batch.set_instance_custom(0, glm::vec4(7));
  const auto revision = batch.revision();
  batch.clear_instances();
  EXPECT_NE(batch.revision(), revision);
  EXPECT_EQ(batch.visible_instance_count(), 0u);
  batch.add_instance(glm::translate(glm::mat4(1), {10, 0, 0}), {1, 0, 0, 0.5f});
  // Added without a colour, so it must read back as opaque white.
  batch.add_instance(glm::translate(glm::mat4(1), {0, 0, -50}));
  ASSERT_EQ(batch.instance_count(), 2u);
  EXPECT_EQ(batch.instance_color(0), glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(batch.instance_color(1), glm::vec4(1));
  EXPECT_EQ(batch.instance_custom(0), glm::vec4(0));
  EXPECT_EQ(batch.aabb().position, glm::vec3(-1, -1, -51));
  EXPECT_EQ(batch.aabb().end(), glm::vec3(11, 1, 1));
  const std::vector<float> data = batch.instance_data();
  // An instance takes 24 floats. The matrix comes first, column by column, which puts the x of its
  // translation at 12; the colour follows from 16, with its alpha at 19.
  ASSERT_EQ(data.size(), 2u * 24u);
  EXPECT_EQ(data[12], 10.0f);  // the first transform's translation
  EXPECT_EQ(data[19], 0.5f);   // its opacity
}

}  // namespace
}  // namespace quarn
