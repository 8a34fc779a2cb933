// The effects drawn by the renderer under the headless GL driver, with a fixed clock and seeded
// emitters: an explosion 0.1 s after it went off, and a burning building beside a wreck under two
// trails, at golden and at night, over the fixture city's sky and ground.

#include <gtest/gtest.h>

#include <optional>

#include "core/temporary_user_dir.h"
#include "platform/render/render_fixture.h"
#include "vfx_fixture.h"

namespace quarn {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
const std::string kGolden = "tests/world/golden";

class VfxGolden : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    user_.emplace();
    renderer_->time = 0.0f;
  }
  void TearDown() override { user_.reset(); }

  std::unique_ptr<VfxScene> scene_at(std::string_view time) {
    EXPECT_TRUE(write_settings({{"art_fx", "full"}, {"map_time_manhattan", std::string(time)}}));
    auto s = std::make_unique<VfxScene>(user_->path());
    s->world->build_step("environment");
    s->world->build_step("ground");
    s->camera->fov = 45.0f;
    s->camera->near = 1.0f;
    s->camera->far = 40000.0f;
    return s;
  }

  // The picture, and the share of it the effects change.
  std::pair<RgbaImage, double> shoot(VfxScene& s) {
    Node& top = *s.tree.current_scene();
    const RgbaImage with = renderer_->render_to_image(top, *s.camera, kWidth, kHeight);
    s.vfx->hide();
    const RgbaImage without = renderer_->render_to_image(top, *s.camera, kWidth, kHeight);
    s.vfx->show();
    return {with, with.differing_fraction(without, 24)};
  }

  std::optional<TemporaryUserDir> user_;
};

TEST_F(VfxGolden, AnExplosionATenthOfASecondIn) {
  for (const std::string_view time : {"golden", "night"}) {
    SCOPED_TRACE(time);
    const auto s = scene_at(time);
    const double ground = s->vfx->pos_guard(1100, 1000);
    s->camera->look_at_from({1100, static_cast<float>(ground + 30), 1230}, {1100, static_cast<float>(ground + 30), 1000});
    s->vfx->spawn_explosion(1100, ground + 4, 1000, 1.5, "ground");
    s->run(0.1, 0.02);
    const auto [image, share] = shoot(*s);
    EXPECT_GT(share, 0.1);
    expect_matches_golden(image, "vfx_explosion_" + std::string(time), 16, 0.03, kGolden);
  }
}

TEST_F(VfxGolden, ABurningBuildingAWreckAndTwoTrails) {
  for (const std::string_view time : {"golden", "night"}) {
    SCOPED_TRACE(time);
    const auto s = scene_at(time);
    const double ground = s->vfx->pos_guard(1100, 1000);
    s->camera->look_at_from({1100, static_cast<float>(ground + 60), 1330}, {1100, static_cast<float>(ground + 50), 1000});
    s->vfx->spawn_building_burn({1040, ground + 20, 1000}, 8, 60, 1.0, true, "b1");
    s->vfx->spawn_wreck({1180, ground + 2.4, 1040}, 1.0);
    for (int frame = 0; frame < 60; ++frame) {
      const double k = frame / 60.0;
      s->vfx->feed_trail("sh1", {950 + 300 * k, ground + 30 + 200 * k * (1 - k) * 2, 1060}, "shell", "");
      s->vfx->feed_trail("ac_1", {1300 - 400 * k, ground + 130, 980 + 60 * k}, "jet", "");
      s->tree.step(0.05);
    }
    const auto [image, share] = shoot(*s);
    EXPECT_GT(share, 0.03);
    expect_matches_golden(image, "vfx_fire_wreck_trails_" + std::string(time), 16, 0.03, kGolden);
  }
}

}  // namespace
}  // namespace quarn
