// Trails: point spacing and caps, styles and tints, ageing out and the two ribbon meshes.

#include <gtest/gtest.h>

#include "platform/render/mesh.h"
#include "vfx_fixture.h"

namespace quarn {
namespace {

constexpr double kFrame = 1.0 / 30.0;

std::size_t triangles(const MeshInstance3D* ribbon) { return ribbon ? ribbon->mesh->triangle_count() : 0; }

// Feeds a trail once per frame along +x, 10 m a frame.
void fly(VfxScene& s, const char* id, const char* kind, int frames, const char* tint = "") {
  for (int i = 0; i < frames; ++i) {
    s.vfx->feed_trail(id, {500.0 + 10.0 * i, 300, 1000}, kind, tint);
    s.tree.step(kFrame);
  }
}

TEST_F(VfxTest, TrailPointsAreSpacedInTimeAndDistanceAndCapped) {
  const auto s = scene();
  s->vfx->feed_trail("sh1", {0, 100, 0}, "shell", "");
  s->vfx->feed_trail("sh1", {50, 100, 0}, "shell", "");
  EXPECT_EQ(s->vfx->trails().at("sh1").pts.size(), 1u);
  s->tree.step(0.03);
  // Less than 1 m: no point, but the call counts, so the next one at once is ignored.
  s->vfx->feed_trail("sh1", {0.5, 100, 0}, "shell", "");
  s->vfx->feed_trail("sh1", {50, 100, 0}, "shell", "");
  EXPECT_EQ(s->vfx->trails().at("sh1").pts.size(), 1u);
  s->tree.step(0.03);
  s->vfx->feed_trail("sh1", {50, 100, 0}, "shell", "");
  EXPECT_EQ(s->vfx->trails().at("sh1").pts.size(), 2u);
  fly(*s, "sh2", "shell", 150);
  const Vfx::Trail& long_one = s->vfx->trails().at("sh2");
  EXPECT_EQ(long_one.max_pts, 111);
  EXPECT_LE(long_one.pts.size(), 111u);
  EXPECT_GT(long_one.pts.size(), 80u);
}

TEST_F(VfxTest, TrailKindsDecideWhatIsDrawnAndTheFirstTintHolds) {
  struct Case {
    const char* kind;
    bool core;
  };
  for (const Case c : {Case{"heli", false}, Case{"smoke_shell", false}, Case{"rocket", true}, Case{"x", true}}) {
    SCOPED_TRACE(c.kind);
    const auto s = scene();
    fly(*s, "t", c.kind, 10);
    EXPECT_EQ(triangles(s->vfx->trail_add_mesh()) > 0, c.core);
    EXPECT_GT(triangles(s->vfx->trail_smoke_mesh()), 0u);
  }
  const auto s = scene();
  fly(*s, "tinted", "rocket", 1, "#ff0000");
  fly(*s, "tinted", "rocket", 5);
  const TrailStyle& style = s->vfx->trails().at("tinted").style;
  EXPECT_EQ(style.add, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(style.smoke.r, 0.95f, 1e-6);
  EXPECT_NEAR(style.smoke.g, 0.2f, 1e-6);
  EXPECT_NEAR(style.smoke.a, 0.62f, 1e-6);
  // Without a tint, or with a malformed one, the style's own colours.
  fly(*s, "plain", "rocket", 1, "#zz0000");
  EXPECT_EQ(s->vfx->trails().at("plain").style.add, trail_style("rocket").add);
}

TEST_F(VfxTest, AOnceFedTrailIsNeverDrawnAndTheMeshesEmptyOnceWhenTheLastTrailGoes) {
  const auto s = scene();
  fly(*s, "once", "shell", 1);
  EXPECT_EQ(triangles(s->vfx->trail_add_mesh()), 0u);
  EXPECT_EQ(triangles(s->vfx->trail_smoke_mesh()), 0u);
  s->run(2.7, kFrame);
  EXPECT_EQ(s->vfx->trails().count("once"), 1u);
  s->run(0.2, kFrame);
  EXPECT_EQ(s->vfx->trails().count("once"), 0u);

  fly(*s, "b1", "bomb", 20);
  EXPECT_GT(triangles(s->vfx->trail_smoke_mesh()), 0u);
  // The core narrows and the smoke widens as the points age.
  s->run(1.9, kFrame);
  EXPECT_TRUE(s->vfx->trails().empty());
  s->tree.step(kFrame);
  const std::uint64_t emptied = s->vfx->trail_add_mesh()->mesh->surface_revision(0);
  EXPECT_EQ(triangles(s->vfx->trail_add_mesh()), 0u);
  EXPECT_EQ(triangles(s->vfx->trail_smoke_mesh()), 0u);
  s->run(1.0, kFrame);
  EXPECT_EQ(s->vfx->trail_add_mesh()->mesh->surface_revision(0), emptied);
}

TEST_F(VfxTest, RibbonsNarrowTheCoreAndWidenTheSmokeWithAge) {
  const auto s = scene();
  s->camera->position = {600, 300, 3000};  // looking across the trail
  fly(*s, "j", "shell", 20);
  const Surface& core = s->vfx->trail_add_mesh()->mesh->surface(0);
  const Surface& smoke = s->vfx->trail_smoke_mesh()->mesh->surface(0);
  ASSERT_GE(core.positions.size(), 6u);
  // The first triangle starts at the oldest point's edges, the last ends at the newest point's.
  const auto width = [](const Surface& surface, std::size_t left, std::size_t right) {
    return glm::length(surface.positions[right] - surface.positions[left]);
  };
  const std::size_t n = core.positions.size();
  EXPECT_LT(width(core, 0, 1), width(core, n - 1, n - 2));
  EXPECT_GT(width(smoke, 0, 1), width(smoke, smoke.positions.size() - 1, smoke.positions.size() - 2));
  // Newest point: full core width 4.6 m, smoke 13 x 0.5 m; opacity from the point's age.
  EXPECT_NEAR(width(core, n - 1, n - 2), 4.6f * (0.35f + 0.65f * (1.0f - 1.0f / 84.0f)), 0.01f);
  EXPECT_NEAR(width(smoke, smoke.positions.size() - 1, smoke.positions.size() - 2), 13.0f * (0.5f + 0.9f / 84.0f), 0.01f);
  EXPECT_LT(core.colors[0].a, core.colors[n - 1].a);
  EXPECT_NEAR(core.uv0[2].x, 0.45f, 1e-6f);
}

}  // namespace
}  // namespace quarn
