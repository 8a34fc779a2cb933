/*
 * Checks the building blocks of visual effects as plain numbers, with nothing drawn. Curves and
 * color ramps are sampled at known points, and particle emitters are stepped by hand through
 * advance, so the time of each check is exact. RibbonBuilder is filled with strips and triangles,
 * whose vertices are then read from the surface it gives out or from the mesh it refills. The
 * emitter tests share the burst helper and change just the settings they are about.
 */
#include <gtest/gtest.h>

#include "platform/render/color_ramp.h"
#include "platform/render/cpu_particles3d.h"
#include "platform/render/curve.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/ribbon_builder.h"

namespace quarn {
namespace {

TEST(CurveAndRamp, InterpolateBetweenStopsAndHoldBeyondTheEnds) {
  // The stops are given out of order on purpose, and sampling must still treat them by position.
  // At 0.11, halfway from 0 to 0.22, the value is (0.32 + 1) / 2 = 0.66; at 0.61 it is (1 + 0.12)
  // / 2 = 0.56.
  const Curve curve({{1.0f, 0.12f}, {0.0f, 0.32f}, {0.22f, 1.0f}});
  struct Case {
    float x;
    float y;
  };
  for (const Case c : {Case{-1, 0.32f}, Case{0, 0.32f}, Case{0.11f, 0.66f}, Case{0.22f, 1.0f},
                       Case{0.61f, 0.56f}, Case{3, 0.12f}}) {
    EXPECT_NEAR(curve.sample(c.x), c.y, 1e-5f) << c.x;
  }
  const ColorRamp ramp({0.0f, 1.0f}, {{1, 0, 0, 1}, {0, 0, 1, 0}});
  EXPECT_EQ(ramp.sample(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
  EXPECT_EQ(ramp.sample(2.0f), glm::vec4(0, 0, 1, 0));
  // A ramp without stops gives opaque white, which leaves a color multiplied by it unchanged.
  EXPECT_EQ(ColorRamp().sample(0.3f), glm::vec4(1.0f));
}

// Ten particles that live 1 s and start at speed 5 within 30 degrees of straight up. The fixed
// seed repeats the same random choices in each run, and the equal minimum and maximum make the
// speed exact.
std::unique_ptr<CpuParticles3D> burst(float explosiveness) {
  auto made = std::make_unique<CpuParticles3D>();
  CpuParticles3D& emitter = *made;
  emitter.seed(3);
  emitter.amount = 10;
  emitter.lifetime = 1.0f;
  emitter.one_shot = true;
  emitter.explosiveness = explosiveness;
  emitter.direction = {0, 1, 0};
  emitter.spread = 30.0f;
  emitter.gravity = {0, -10, 0};
  emitter.initial_velocity_min = 5.0f;
  emitter.initial_velocity_max = 5.0f;
  return made;
}

TEST(CpuParticles, ExplosiveOneShotReleasesAtOnceAndStopsWhenLivedOut) {
  auto made = burst(1.0f);
  CpuParticles3D& emitter = *made;
  emitter.restart();
  EXPECT_TRUE(emitter.is_emitting());
  emitter.advance(0.1f);
  EXPECT_EQ(emitter.alive_count(), 10u);
  for (const auto& p : emitter.particles()) {
    // Released upward within the cone, then pulled down by gravity for 0.1 s.
    EXPECT_GT(p.position.y, 0.0f);
    // Gravity took 10 * 0.1 = 1 from the upward speed; adding it back must give the release speed
    // of 5.
    EXPECT_NEAR(glm::length(p.velocity + glm::vec3(0, 1, 0)), 5.0f, 1e-4f);
    // Gravity does not act sideways, so the sideways speed stays within 5 * sin(30°) = 2.5.
    EXPECT_LE(std::hypot(p.velocity.x, p.velocity.z), 5.0f * std::sin(glm::radians(30.0f)) + 1e-4f);
  }
  // The total is now 1.05 s, just past the lifetime.
  emitter.advance(0.95f);
  EXPECT_EQ(emitter.alive_count(), 0u);
  EXPECT_FALSE(emitter.is_emitting());
  emitter.advance(1.0f);
  EXPECT_EQ(emitter.alive_count(), 0u);
}

TEST(CpuParticles, ReleasesSpreadOverTheCycleWithoutExplosiveness) {
  auto made = burst(0.0f);
  CpuParticles3D& emitter = *made;
  emitter.restart();
  emitter.advance(0.25f);
  // Releases every 0.1 s: at 0, 0.1 and 0.2.
  EXPECT_EQ(emitter.alive_count(), 3u);
  emitter.advance(0.8f);
  EXPECT_TRUE(emitter.is_emitting());
  // At 1.05 s all ten have been released, the last at 0.9 s. The first has outlived its 1 s, so
  // nine remain, and the emitter counts as emitting while they live.
  EXPECT_EQ(emitter.alive_count(), 9u);
}

TEST(CpuParticles, LoopingEmitterKeepsReleasingAndRestartCutsTheBurst) {
  auto made = burst(1.0f);
  CpuParticles3D& emitter = *made;
  emitter.one_shot = false;
  emitter.lifetime_randomness = 0.5f;
  emitter.restart();
  // 50 steps of 0.05 s make 2.5 s, enough for several cycles.
  for (int frame = 0; frame < 50; ++frame) emitter.advance(0.05f);
  EXPECT_TRUE(emitter.is_emitting());
  for (const auto& p : emitter.particles()) {
    // A randomness of 0.5 may shorten the lifetime of 1 s by up to half.
    EXPECT_GE(p.life, 0.5f);
    EXPECT_LE(p.life, 1.0f);
  }
  emitter.advance(0.01f);
  emitter.restart();
  EXPECT_EQ(emitter.alive_count(), 0u);
}

TEST(CpuParticles, SphereEmissionStartsParticlesInsideTheBallAroundTheEmitter) {
  auto made = burst(1.0f);
  CpuParticles3D& emitter = *made;
  emitter.amount = 200;
  // Without speed or gravity the particles stay where they were born, so their positions show the
  // emission shape itself.
  emitter.initial_velocity_min = emitter.initial_velocity_max = 0.0f;
  emitter.gravity = {0, 0, 0};
  emitter.emission_sphere_radius = 5.0f;
  emitter.position = {100, 0, 0};
  emitter.restart();
  emitter.advance(0.01f);
  int outer = 0;
  for (const auto& p : emitter.particles()) {
    const float r = glm::length(p.position - glm::vec3(100, 0, 0));
    EXPECT_LE(r, 5.0f + 1e-4f);
    outer += r > 4.0f ? 1 : 0;
  }
  // Uniform in volume: about half of them (1 - 0.8^3) lie in the outer fifth of the radius.
  EXPECT_GT(outer, 60);
  EXPECT_LT(outer, 140);
}

TEST(CpuParticles, PreWarmRunsALoopingEmitterAheadAtItsFirstStepOnly) {
  auto made = burst(0.0f);
  CpuParticles3D& emitter = *made;
  emitter.one_shot = false;
  emitter.gravity = {0, 0, 0};
  emitter.preprocess = 2.5f;
  emitter.restart();
  // restart releases nothing by itself; the 2.5 s of pre-warming are run by the first advance.
  EXPECT_EQ(emitter.alive_count(), 0u);
  emitter.advance(0.01f);
  // A full cycle is alive at once, of every age.
  EXPECT_EQ(emitter.alive_count(), 10u);
  float oldest = 0.0f;
  for (const auto& p : emitter.particles()) oldest = std::max(oldest, p.age);
  EXPECT_GT(oldest, 0.8f);
  // Later steps move on by their own time.
  const float before = emitter.particles()[0].age;
  // Ages are now about 0.01 to 0.91 s, so this short step ends no life and the first entry is
  // still the same particle.
  emitter.advance(0.01f);
  EXPECT_NEAR(emitter.particles()[0].age, before + 0.01f, 1e-4f);
}

TEST(RibbonBuilder, BuildsCameraFacingQuadsOfTheGivenWidths) {
  RibbonBuilder builder;
  const glm::vec3 camera{0, 0, 10};
  builder.add_strip({{{0, 0, 0}, 2.0f, {1, 0, 0, 1}}}, camera);
  // A single point has no direction to build along, so it adds nothing.
  EXPECT_TRUE(builder.empty());
  builder.add_strip(
      {{{0, 0, 0}, 2.0f, {1, 0, 0, 1}}, {{5, 0, 0}, 4.0f, {0, 1, 0, 0.5f}}, {{10, 0, 0}, 4.0f, {0, 0, 1, 0}}},
      camera, 0.45f);
  const Surface surface = builder.take_surface(nullptr);
  ASSERT_EQ(surface.positions.size(), 12u);  // two segments, two triangles each
  EXPECT_TRUE(builder.empty());
  // Along x and seen from +z, the strip spreads along y: half the width on each side.
  EXPECT_NEAR(std::fabs(surface.positions[0].y), 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(surface.positions[2].y), 2.0f, 1e-5f);
  EXPECT_EQ(surface.positions[0].z, 0.0f);
  EXPECT_EQ(surface.colors[2], glm::vec4(0, 1, 0, 0.5f));
  EXPECT_NEAR(surface.uv0[2].x, 0.45f, 1e-6f);
  ASSERT_TRUE(surface.validate());
  EXPECT_EQ(surface.triangle_count(), 4u);
}

TEST(RibbonBuilder, SharedCornersAndRefillsThatReuseTheMeshStorage) {
  auto material = Material::make_unshaded(BlendMode::Additive);
  Mesh mesh;
  Surface first;
  first.material = material;
  // An empty surface is accepted and gives the mesh a slot 0 to refill, with a material that the
  // refills must keep.
  ASSERT_TRUE(mesh.add_surface(first));
  RibbonBuilder builder;
  // A quad of four shared corners.
  const std::uint32_t a = builder.add_vertex({0, 0, 0}, glm::vec4(1), {0, 0});
  const std::uint32_t b = builder.add_vertex({0, 1, 0}, glm::vec4(1), {0, 1});
  const std::uint32_t c = builder.add_vertex({1, 1, 0}, glm::vec4(1), {1, 1});
  const std::uint32_t d = builder.add_vertex({1, 0, 0}, glm::vec4(1), {1, 0});
  builder.add_indexed_triangle(a, b, c);
  builder.add_indexed_triangle(a, c, d);
  ASSERT_TRUE(builder.replace_surface(mesh, 0));
  EXPECT_TRUE(builder.empty());
  // Four vertices carry two triangles, where separate triangles would need six.
  EXPECT_EQ(mesh.surface(0).positions.size(), 4u);
  EXPECT_EQ(mesh.triangle_count(), 2u);
  EXPECT_EQ(mesh.surface(0).material, material);
  // The next frame's build lands in the storage of the frame before.
  const glm::vec3* storage = mesh.surface(0).positions.data();
  builder.add_triangle({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {glm::vec4(1), glm::vec4(1), glm::vec4(1)},
                       {glm::vec2(0), glm::vec2(0), glm::vec2(0)});
  ASSERT_TRUE(builder.replace_surface(mesh, 0));
  builder.add_triangle({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {glm::vec4(1), glm::vec4(1), glm::vec4(1)},
                       {glm::vec2(0), glm::vec2(0), glm::vec2(0)});
  ASSERT_TRUE(builder.replace_surface(mesh, 0));
  // It takes two refills to get back to the first storage, because the mesh and the builder trade
  // arrays at each one. The three vertices fit into the room left by four, so nothing is
  // reallocated.
  EXPECT_EQ(mesh.surface(0).positions.data(), storage);
  EXPECT_EQ(mesh.triangle_count(), 1u);
  EXPECT_EQ(mesh.surface(0).material, material);
  // A surface the mesh lacks is refused.
  EXPECT_FALSE(builder.replace_surface(mesh, 3));
}

}  // namespace
}  // namespace quarn
