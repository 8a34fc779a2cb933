/*
 * Renders small scenes off screen and compares each image with a stored one of the given name. A
 * test fills a Scene with meshes, particles or lights, aims the camera, renders one frame and
 * hands it to expect_matches_golden. Whatever could vary between runs is fixed: image size, random
 * seed and simulated time. A change to the shared Scene setup, the helpers or kSize therefore
 * affects the images of several tests at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera3d.h"
#include "platform/render/cpu_particles3d.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/point_light3d.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/ribbon_builder.h"
#include "platform/render/world_environment.h"
#include "render_fixture.h"

namespace quarn {
namespace {

constexpr int kSize = 192;

// A small daylight scene root: environment, sun and camera; tests add what they draw.
struct Scene {
  std::unique_ptr<Node3D> root = std::make_unique<Node3D>("root");
  std::shared_ptr<Environment> environment = std::make_shared<Environment>();
  DirectionalLight3D* sun = nullptr;
  Camera3D* camera = nullptr;

  Scene() {
    environment->ambient_color = {0.35f, 0.4f, 0.5f};
    environment->ambient_energy = 0.35f;
    environment->white = 2.0f;
    auto world = std::make_unique<WorldEnvironment>();
    world->environment = environment;
    root->add_child(std::move(world));
    auto light = std::make_unique<DirectionalLight3D>("sun");
    // Node rotations are in radians, so the angles are converted from degrees here.
    light->rotation = glm::radians(glm::vec3(-50.0f, -60.0f, 0.0f));
    light->energy = 1.3f;
    light->color = {1.0f, 0.95f, 0.85f};
    sun = root->add_child(std::move(light));
    auto eye = std::make_unique<Camera3D>("camera");
    eye->fov = 50.0f;
    eye->near = 0.1f;
    eye->far = 400.0f;
    camera = root->add_child(std::move(eye));
  }

  // A night sky drawn by a sky shader, so that effects stand out.
  void make_night() {
    // The color runs from the horizon value to u_zenith as the view direction rises. The clamp
    // keeps the horizon color for directions below it.
    environment->sky_material = Material::make_shader_code("test_night_sky", R"(
uniform vec3 u_zenith;
vec3 sky(vec3 direction) { return mix(vec3(0.02, 0.02, 0.04), u_zenith, clamp(direction.y, 0.0, 1.0)); }
)");
    environment->sky_material->set_uniform("u_zenith", glm::vec3(0.0f, 0.02f, 0.12f));
    environment->ambient_color = glm::vec3(0.02f);
    // The sun is dimmed and not removed, so tests can still rely on the pointer.
    sun->energy = 0.1f;
  }

  template <typename T>
  T* add(std::unique_ptr<T> node) {
    return root->add_child(std::move(node));
  }

  MeshInstance3D* add_mesh(std::shared_ptr<Mesh> mesh, glm::vec3 position) {
    auto node = std::make_unique<MeshInstance3D>();
    node->mesh = std::move(mesh);
    node->position = position;
    return add(std::move(node));
  }
};

std::shared_ptr<Material> coloured(glm::vec3 colour, float roughness = 0.8f) {
  auto material = Material::make_pbr(roughness);
  material->albedo = glm::vec4(colour, 1.0f);
  return material;
}

// A soft round spot, bright in the middle, for particles.
std::shared_ptr<Texture> spot_texture() {
  RgbaImage image(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The center of a 32 pixel row lies at 15.5, between two pixels. Pixel (15, 15) has d of
      // about 0.046 and alpha 243; in a corner d is about 1.41 and the clamp makes alpha 0.
      const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 15.5f;
      const auto a = static_cast<std::uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
      // The color is plain white and the shape is in the alpha alone, so the tint can come from
      // the particles.
      image.set_pixel(x, y, {255, 255, 255, a});
    }
  }
  return Texture::from_image(image);
}

using GoldenScene = RenderTest;

TEST_F(GoldenScene, LitShadowedBoxOnAPlane) {
  Scene scene;
  scene.sun->shadow_enabled = true;
  scene.sun->shadow_splits = 2;
  scene.sun->shadow_max_distance = 40.0f;
  scene.sun->shadow_split_offsets = {0.3f, 0.0f, 0.0f};
  scene.sun->shadow_bias = 0.045f;
  scene.sun->shadow_normal_bias = 1.1f;
  // The slab is 0.2 thick and centered at -0.1, so its top lies at y = 0, where the box of height
  // 2 centered at 1 stands.
  scene.add_mesh(make_box_mesh({30, 0.2f, 30}, coloured({0.55f, 0.55f, 0.5f})), {0, -0.1f, 0});
  scene.add_mesh(make_box_mesh({2, 2, 2}, coloured({0.8f, 0.25f, 0.15f}, 0.5f)), {0, 1, 0});
  scene.camera->look_at_from({6, 5, 8}, {0, 0.5f, 0});
  const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  expect_matches_golden(image, "lit_shadowed_box");
  // Makes sure that shadows were really drawn, apart from the comparison of the image.
  EXPECT_GT(renderer_->stats().shadow_draw_calls, 0);
}

TEST_F(GoldenScene, InstancedFieldWithPerInstanceColours) {
  Scene scene;
  auto field = std::make_shared<MultiMesh>();
  // A white material leaves the visible color to the instances.
  field->mesh = make_box_mesh({0.8f, 0.8f, 0.8f}, coloured({1, 1, 1}));
  field->set_instance_count(64);
  for (int i = 0; i < 64; ++i) {
    // Eight columns and eight rows centered on the origin; i / 8 is an integer division and gives
    // the row. For i = 10, x is 2 - 3.5 = -1.5 and z is 1 - 3.5 = -2.5, placed at -1.95 and -3.25
    // after the spacing of 1.3.
    const float x = float(i % 8) - 3.5f;
    const float z = float(i / 8) - 3.5f;
    glm::mat4 transform = glm::translate(glm::mat4(1), {x * 1.3f, 0.4f + 0.1f * float(i % 3), z * 1.3f});
    // Multiplied on after the translation, so it stretches the box about its own center and leaves
    // its place alone. For i = 10 the height factor is 1 + 0.5 * 2 = 2.
    transform = glm::scale(transform, {1.0f, 1.0f + 0.5f * float(i % 4), 1.0f});
    field->set_instance_transform(std::size_t(i), transform);
    field->set_instance_color(std::size_t(i),
                              {float(i % 8) / 7.0f, float(i / 8) / 7.0f, 1.0f - float(i % 8) / 7.0f, 1});
  }
  auto node = std::make_unique<MultiMeshInstance3D>();
  node->multimesh = field;
  scene.add(std::move(node));
  scene.camera->look_at_from({9, 9, 11}, {0, 0, 0});
  const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  expect_matches_golden(image, "instanced_field");
}

TEST_F(GoldenScene, AdditiveParticleBurst) {
  Scene scene;
  scene.make_night();
  // Additive blending sums overlapping spots, so the result does not depend on the order in which
  // they are drawn.
  auto material = Material::make_unshaded(BlendMode::Additive);
  material->albedo_texture = spot_texture();
  material->billboard = true;
  auto burst = std::make_unique<CpuParticles3D>();
  burst->material_override = material;
  // The stored image depends on this seed; another one would scatter the particles differently.
  burst->seed(11);
  burst->amount = 48;
  burst->lifetime = 1.0f;
  burst->one_shot = true;
  burst->explosiveness = 1.0f;
  burst->direction = {0, 1, 0};
  burst->spread = 70.0f;
  burst->gravity = {0, -6, 0};
  burst->initial_velocity_min = 3.0f;
  burst->initial_velocity_max = 8.0f;
  burst->scale_min = 0.6f;
  burst->scale_max = 1.4f;
  burst->color_ramp = ColorRamp(
      {0.0f, 0.5f, 1.0f}, {{1.0f, 0.9f, 0.6f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.8f}, {0.3f, 0.05f, 0.0f, 0.0f}});
  auto* emitter = scene.add(std::move(burst));
  emitter->restart();
  // With full explosiveness the particles are released together, so one step of 0.35 s shows the
  // whole burst in flight, well before its lifetime of 1 s ends.
  emitter->advance(0.35f);
  scene.camera->look_at_from({0, 2, 12}, {0, 2, 0});
  const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  expect_matches_golden(image, "additive_burst");
}

TEST_F(GoldenScene, CameraFacingRibbon) {
  Scene scene;
  scene.make_night();
  // The camera must be placed before the strip is built, because the builder turns the quads
  // toward the position it is given.
  scene.camera->look_at_from({0, 3, 14}, {0, 2, 0});
  RibbonBuilder builder;
  std::vector<RibbonPoint> points;
  // 41 points make 40 segments, with t running from 0 to 1 inclusive. Along the way the width
  // grows from 0.3 to 1.5 and alpha falls from 1 to 0.2; at t = 0.5 they are 0.9 and 0.6.
  for (int i = 0; i <= 40; ++i) {
    const float t = float(i) / 40.0f;
    points.push_back({{-6.0f + 12.0f * t, 2.0f + 1.5f * std::sin(t * 6.0f), -2.0f * t},
                      0.3f + 1.2f * t,
                      {1.0f, 0.8f - 0.5f * t, 0.3f + 0.7f * t, 1.0f - 0.8f * t}});
  }
  builder.add_strip(points, scene.camera->global_position(), 0.45f);
  auto ribbon = std::make_shared<Mesh>();
  auto material = Material::make_unshaded(BlendMode::Alpha);
  ASSERT_TRUE(ribbon->add_surface(builder.take_surface(material)));
  // The points are already in world space, so the node stays at the origin; moving it would also
  // spoil the facing.
  auto* node = scene.add_mesh(ribbon, {0, 0, 0});
  // Sets bounds far larger than the ribbon, independent of the points it was built from.
  node->custom_aabb = Aabb{{-10000, -500, -10000}, {30000, 5000, 30000}};
  const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  expect_matches_golden(image, "ribbon");
}

TEST_F(GoldenScene, ExponentialFogOverARowOfBoxes) {
  Scene scene;
  scene.environment->fog = true;
  scene.environment->fog_color = {0.6f, 0.65f, 0.75f};
  scene.environment->fog_density = 0.025f;
  scene.environment->fog_sky_affect = 1.0f;
  auto box = make_box_mesh({2, 3, 2}, coloured({0.2f, 0.5f, 0.25f}));
  scene.add_mesh(make_box_mesh({20, 0.2f, 120}, coloured({0.4f, 0.38f, 0.35f})), {0, -0.1f, -50});
  // The boxes share one mesh, alternate between x = -3 and x = 3, and recede from z = 0 to z =
  // -63, so the fog is seen at many distances from the camera at z = 10.
  for (int i = 0; i < 8; ++i) scene.add_mesh(box, {float(i % 2) * 6.0f - 3.0f, 1.5f, -float(i) * 9.0f});
  scene.camera->look_at_from({0, 3, 10}, {0, 1.5f, -20});
  const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  expect_matches_golden(image, "fog");
}

TEST_F(GoldenScene, ShaderMaterialWithANamedUniform) {
  Scene scene;
  // fract repeats every 1 / 1.5 = 0.67 units of height, and step splits each period in half. At y
  // = 0.2 the product 0.3 gives the tint; at y = 0.5 it is 0.75 and gives the light band.
  auto material = Material::make_shader_code("test_stripes", R"(
uniform vec3 u_tint;
uniform float u_bands;
void surface(inout Surface s) {
  float band = step(0.5, fract(v_world_position.y * u_bands));
  s.albedo = mix(u_tint, vec3(0.95), band);
  s.roughness = 0.4;
}
)");
  // The names and value types must match the uniforms declared in the shader text above.
  material->set_uniform("u_tint", glm::vec3(0.1f, 0.3f, 0.9f));
  material->set_uniform("u_bands", 1.5f);
  scene.add_mesh(make_box_mesh({3, 3, 3}, material), {0, 1.5f, 0});
  auto lamp = std::make_unique<PointLight3D>();
  // The box reaches 1.5 from its center on each side, so the lamp hangs 1 unit outside the two
  // side faces turned toward the camera.
  lamp->position = {2.5f, 2.5f, 2.5f};
  lamp->color = {1.0f, 0.5f, 0.2f};
  lamp->energy = 6.0f;
  lamp->range = 6.0f;
  scene.add(std::move(lamp));
  scene.camera->look_at_from({6, 5, 7}, {0, 1.5f, 0});
  const RgbaImage image = renderer_->render_to_image(*scene.root, *scene.camera, kSize, kSize);
  expect_matches_golden(image, "shader_uniform");
}

}  // namespace
}  // namespace quarn
