#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "root_fixture.h"
#include "sim/game.h"

namespace quarn {
namespace {

// A battle on the small fixture city (1000 m, its eastern half water, objective "a" at (100, 200)).
class RootCameraTest : public MenuRootFixture {
 protected:
  void SetUp() override {
    MenuRootFixture::SetUp();
    root().start_battle("us");
    root().battle_intro_t = 0.0;
  }
};

TEST_F(RootCameraTest, LimitsOfZoomYawAndPitch) {
  Root& r = root();
  r.cam_dist = 130.0;
  r.cam_zoom(1);
  EXPECT_DOUBLE_EQ(r.cam_dist, 120.0);
  r.cam_dist = 5900.0;
  r.cam_zoom(-1);
  EXPECT_DOUBLE_EQ(r.cam_dist, 6000.0) << "a 1000 m map zooms out to 6000 m";
  r.map_data->size_m = 20000.0;
  r.cam_dist = 22900.0;
  r.cam_zoom(-1);
  EXPECT_DOUBLE_EQ(r.cam_dist, 23000.0) << "1.15 x a 20 km map";
  r.map_data->size_m = 1000.0;
  r.cam_yaw = 3.1;
  r.cam_rotate(0.1);
  EXPECT_NEAR(r.cam_yaw, 3.2 - 2.0 * std::numbers::pi, 1e-12);
  const struct {
    int button;
    double from;
    double to;
  } pitches[] = {{4, 1.22, 1.25}, {5, 0.25, 0.22}, {4, 0.5, 0.57}, {5, 0.5, 0.43}};
  for (const auto& p : pitches) {
    r.cam_pitch = p.from;
    r.cam_apply_btn(p.button);
    EXPECT_NEAR(r.cam_pitch, p.to, 1e-12) << p.button << " from " << p.from;
  }
  const double before = r.cam_dist;
  r.cam_apply_btn(6);
  r.cam_apply_btn(-1);
  EXPECT_EQ(r.cam_dist, before);
}

TEST_F(RootCameraTest, TheTargetStaysOnDryLandInsideTheMap) {
  Root& r = root();
  r.set_camera_focus(-500.0, 5000.0);  // off the map's north-west edge... and south of it
  EXPECT_DOUBLE_EQ(r.cam_tx, 100.0);
  EXPECT_LE(r.cam_tz, 900.0);
  // Onto the water: back along the line toward the nearest objective to the first dry sample (the
  // river's edge is x = 500).
  r.game->objectives[1].x = 100.0;
  r.game->objectives[1].z = 800.0;
  r.set_camera_focus(800.0, 300.0);
  EXPECT_DOUBLE_EQ(r.cam_tx, 800.0 - 700.0 * 14.0 / 32.0);
  EXPECT_DOUBLE_EQ(r.cam_tz, 300.0 - 100.0 * 14.0 / 32.0);
  // Every sample toward the nearest objective is water: the goal itself.
  r.game->objectives[1].x = 520.0;
  r.game->objectives[1].z = 520.0;
  r.set_camera_focus(800.0, 300.0);
  EXPECT_DOUBLE_EQ(r.cam_tx, 520.0);
  EXPECT_DOUBLE_EQ(r.cam_tz, 520.0);
  // A minimised window's zero height and non-finite input change nothing.
  tree_.set_viewport_size({0.0f, 0.0f});
  const double tx = r.cam_tx;
  r.pan_camera(std::nan(""), 3.0);
  EXPECT_EQ(r.cam_tx, tx);
  r.pan_camera(1.0, 0.0);
  EXPECT_TRUE(std::isfinite(r.cam_tx));
}

TEST_F(RootCameraTest, PanFollowsTheFingerAndIsCapped) {
  Root& r = root();
  r.set_camera_focus(300.0, 500.0);
  r.cam_yaw = 0.0;
  r.cam_dist = 720.0;
  r.pan_camera(-100.0, 0.0);  // a drag of 100 px to the right
  EXPECT_NEAR(r.cam_tx, 300.0 - 100.0 * 1.7, 1e-9);
  r.set_camera_focus(300.0, 500.0);
  r.cam_dist = 360.0;
  r.pan_camera(0.0, 1000.0);  // capped at 260 px
  EXPECT_NEAR(r.cam_tz, 500.0 - 260.0 * 0.85, 1e-9);
}

TEST_F(RootCameraTest, ResetCentresOnTheFirstSelectedUnit) {
  Root& r = root();
  r.reset_camera_view();
  EXPECT_DOUBLE_EQ(r.cam_tx, 100.0);
  EXPECT_DOUBLE_EQ(r.cam_dist, 900.0);
  EXPECT_DOUBLE_EQ(r.cam_pitch, 0.4);
  Unit* chosen = r.game->spawn_unit("us_inf", 300.0, 600.0, 0);
  ASSERT_NE(chosen, nullptr);
  chosen->selected = true;
  r.reset_camera_view();
  EXPECT_NEAR(r.cam_dist, 1300.0, 1e-9);
  EXPECT_DOUBLE_EQ(r.cam_tx, chosen->x);
  EXPECT_DOUBLE_EQ(r.cam_tz, chosen->z);
}

TEST_F(RootCameraTest, ShakeAbsorbsWeakerRequestsAndObeysTheSetting) {
  Root& r = root();
  r.add_camera_shake(0.5, 0.36);
  r.add_camera_shake(0.2, 0.62);
  EXPECT_DOUBLE_EQ(r.shake_amp, 0.5);
  EXPECT_DOUBLE_EQ(r.shake_dur, 0.62);
  EXPECT_DOUBLE_EQ(r.shake_t, 0.62);
  step(40);
  EXPECT_EQ(r.shake_t, 0.0);
  EXPECT_EQ(r.shake_amp, 0.0);
  r.shake_enabled = false;
  r.add_camera_shake(0.8, 0.4);
  EXPECT_EQ(r.shake_t, 0.0);
  r.shake_enabled = true;
  r.add_camera_shake(0.0, 0.4);
  EXPECT_EQ(r.shake_t, 0.0);
}

}  // namespace
}  // namespace quarn
