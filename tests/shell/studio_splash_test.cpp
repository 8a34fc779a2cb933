/*
 * Pins the studio splash's geometry, fixed tables, timeline and life cycle to known numbers. Most
 * tests build a SplashScene, which puts the splash in a stepped tree so that it gets a layout. The
 * drawing tests set an animation time and record the base and glow passes on separate canvases,
 * then count commands by kind, so no pixels are compared. The life-cycle test instead steps frames
 * and follows the clock, the still image and the final removal.
 */
#include "shell/studio_splash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/files.h"
#include "platform/text/font.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/texture_rect.h"
#include "screen_scene.h"

namespace quarn {
namespace {

using testing_ui::ScreenScene;

struct SplashScene : ScreenScene {
  // The scene's root takes ownership and splash is only a borrowed pointer, which dangles once a
  // fade-out has freed the control.
  explicit SplashScene(glm::vec2 screen = {1920.0f, 1080.0f}) : ScreenScene(screen) {
    splash = add(std::make_unique<StudioSplash>());
  }
  // What the base pass and the glow pass draw at animation time t.
  RecordingCanvas base(double t) {
    // Setting the time directly lets a test sample any moment without stepping the tree up to it.
    splash->set_time(t);
    RecordingCanvas canvas;
    splash->draw(canvas);
    return canvas;
  }
  RecordingCanvas glow(double t) {
    splash->set_time(t);
    RecordingCanvas canvas;
    splash->_draw_glow(canvas);
    return canvas;
  }
  StudioSplash* splash = nullptr;
};

TEST(StudioSplash, LayoutFollowsTheScreensShape) {
  const struct {
    glm::vec2 screen;
    bool landscape;
    float cx, cy, E, unit, x0, x1, kickBase, kickSize, preferFs, tagSize, line1Base;
  } cases[] = {
      {{1920, 1080},
       true,
       547.2f,
       540,
       297.6f,
       3.6f,
       1027.2f,
       1827.84f,
       326.16f,
       27.54f,
       157.44f,
       24.3f,
       507.6f},
      {{1080, 1920}, false, 540, 675.84f, 336, 3.6f, 108, 972, 1021.44f, 30.24f, 168.96f, 22.14f, 1136.64f},
  };
  for (const auto& c : cases) {
    SplashScene scene(c.screen);
    // The layout can be absent, as on the 1 by 1 screen below, so it is tested before being
    // dereferenced.
    ASSERT_TRUE(scene.splash->layout());
    const SplashLayout& l = *scene.splash->layout();
    EXPECT_EQ(l.landscape, c.landscape);
    for (const auto& [got, want] : {std::pair{l.cx, c.cx},
                                    {l.cy, c.cy},
                                    {l.E, c.E},
                                    {l.unit, c.unit},
                                    {l.x0, c.x0},
                                    {l.x1, c.x1},
                                    {l.kickBase, c.kickBase},
                                    {l.kickSize, c.kickSize},
                                    {l.preferFs, c.preferFs},
                                    {l.tagSize, c.tagSize},
                                    {l.line1Base, c.line1Base}}) {
      EXPECT_NEAR(got, want, 0.01) << c.screen.x;
    }
    // The later baselines hang off the fitted size fs, not preferFs. At fs = 100 the second line
    // sits 86 px below the first and the tag another 70 px below that.
    EXPECT_NEAR(l.line2Base, l.line1Base + 0.86f * l.fs, 1e-3);
    EXPECT_NEAR(l.tagBase, l.line2Base + 0.7f * l.fs, 1e-3);
    EXPECT_LE(l.fs, l.preferFs);
  }
  SplashScene wide;
  const SplashLayout& l = *wide.splash->layout();
  EXPECT_NEAR(l.sphereR, 85.85, 0.01);
  EXPECT_NEAR(l.nodeR, 10.30, 0.01);
  EXPECT_NEAR(l.rayW, 4.39, 0.01);
  // The fitted wordmark is at most 750.24 px wide.
  const auto font = Font::load_file_or_default(data_path("assets/splash/Oxanium_800.woff2"));
  EXPECT_LE(_str_w("HOLLOVAN", *font, _sz(l.fs), l.fs * l.trackEm), 750.24 + 8.0);
  // Being wider than tall is not enough for the landscape arrangement: 1000 by 960 still gets the
  // other one.
  EXPECT_FALSE(SplashScene({1000, 960}).splash->layout()->landscape);
  EXPECT_FALSE(SplashScene({1, 1}).splash->layout());
}

TEST(StudioSplash, CurveStreamsAndGradientAreFixed) {
  const auto& pts = StudioSplash::_ray_pts();
  const auto& s = StudioSplash::_ray_s();
  // With 47 points, index 23 is the exact middle, with 23 points on either side, which is why it
  // must hold the curve's peak value and half its length.
  ASSERT_EQ(pts.size(), 47u);
  EXPECT_NEAR(s[1], 0.092, 0.0005);
  EXPECT_EQ(pts[23], glm::vec2(0.0f, -0.5f));
  EXPECT_NEAR(s[23], 0.5, 1e-9);
  EXPECT_EQ(s.back(), 1.0);

  const auto& streams = StudioSplash::_streams();
  // The streams come out the same on every run, so their values can be pinned; a change in how the
  // numbers are generated shows up here.
  const struct {
    int i, side;
    double s0, phase, spd, len, a, w;
  } first[] = {{0, 1, 1.16228, 0.64017, 0.20495, 0.21631, 0.42053, 1.23237},
               {1, -1, 0.95634, 0.24740, 0.32785, 0.20189, 0.24161, 1.32029}};
  for (const auto& c : first) {
    const SplashStream& got = streams[static_cast<std::size_t>(c.i)];
    EXPECT_EQ(got.side, c.side);
    for (const auto& [g, w] : {std::pair{got.s0, c.s0},
                               {got.phase, c.phase},
                               {got.spd, c.spd},
                               {got.len, c.len},
                               {got.a, c.a},
                               {got.w, c.w}}) {
      EXPECT_NEAR(g, w, 0.00001) << c.i;
    }
  }

  // Colour components run to 255, not 1, and 0.0 and 0.2 share the same gold.
  const struct {
    double at;
    glm::vec3 rgb;
  } stops[] = {{0.84, {111, 174, 255}}, {0.2, {232, 193, 74}}, {0.0, {232, 193, 74}}, {1.0, {63, 140, 255}}};
  for (const auto& c : stops) {
    const glm::vec3 got = StudioSplash::_stops_rgb(c.at);
    EXPECT_NEAR(got.x, c.rgb.x, 0.01) << c.at;
    EXPECT_NEAR(got.y, c.rgb.y, 0.01) << c.at;
    EXPECT_NEAR(got.z, c.rgb.z, 0.01) << c.at;
  }
  SplashScene scene;
  const SplashLayout& l = *scene.splash->layout();
  // The curve's end: the right node itself.
  EXPECT_EQ(scene.splash->_ray_at(1.0, 1, 1.0), glm::vec2(l.cx + l.E, l.cy));
  // Side -1 mirrors the curve: the midpoint's y of -0.5 turns into +0.5, scaled by E.
  EXPECT_NEAR(scene.splash->_ray_at(0.5, -1, 1.0).y, l.cy + 0.5f * l.E, 1e-3);
  const auto traced = scene.splash->_trace_screen_points(0.5, 1, 1.0);
  EXPECT_EQ(traced.size(), 25u);
}

TEST(StudioSplash, TimelineValues) {
  SplashScene scene;
  const SplashLayout& l = *scene.splash->layout();
  const SplashFactors at1 = StudioSplash::_factors(1.0, l);
  // One second in, the sphere has about 74 px of its full 85.85 px radius.
  EXPECT_NEAR(at1.sphereRadius / l.sphereR, 0.8633, 0.0001);
  EXPECT_NEAR(at1.bloom, 0.5201, 0.0001);
  // The flow clock runs ahead of animation time. Between these two samples 0.8 s pass and it gains
  // 0.96, a mean rate of 1.2.
  EXPECT_NEAR(StudioSplash::_flow_clock(0.55), 0.99, 1e-12);
  EXPECT_NEAR(StudioSplash::_flow_clock(1.35), 1.95, 1e-12);
}

TEST(StudioSplash, BeforeTheSweepOnlyTheGoldNodeDraws) {
  SplashScene scene;
  const RecordingCanvas base = scene.base(0.08);
  ASSERT_FALSE(base.commands().empty());
  EXPECT_EQ(base.commands()[0].kind, DrawKind::rect);
  EXPECT_EQ(base.of_kind(DrawKind::circle).size(), 2u);
  EXPECT_TRUE(base.of_kind(DrawKind::polyline).empty());
  EXPECT_TRUE(base.of_kind(DrawKind::text).empty());
  // Transforms are recorded as commands but paint nothing, so they are subtracted. One rect and
  // two circles remain, 1 + 2 = 3, which rules out any other kind of drawing.
  EXPECT_EQ(base.commands().size() - base.of_kind(DrawKind::transform).size(), 3u);
  const RecordingCanvas glow = scene.glow(0.08);
  EXPECT_EQ(glow.commands().size(), 1u);
  EXPECT_EQ(glow.of_kind(DrawKind::texture_rect).size(), 1u);
}

TEST(StudioSplash, FinalFrameHasEverythingInPlace) {
  SplashScene scene;
  const SplashLayout& l = *scene.splash->layout();
  const RecordingCanvas base = scene.base(StudioSplash::ANIM_TOTAL);
  // Both nodes (two discs each), no ray heads, no spark.
  EXPECT_EQ(base.of_kind(DrawKind::circle).size(), 4u);
  // Two complete rays and the rim; no streams.
  const auto lines = base.of_kind(DrawKind::polyline);
  // Order matters to the checks below: the 41-point rim is drawn first, then the rays.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->points.size(), 41u);
  for (const DrawCommand* ray : {lines[1], lines[2]})
    EXPECT_EQ(ray->points.back(), glm::vec2(l.cx + l.E, l.cy));
  const auto rects = base.of_kind(DrawKind::rect);
  ASSERT_EQ(rects.size(), 2u);
  // At 3.6 px per unit this is 201.6 px.
  EXPECT_NEAR(rects[1]->rect.size.x, 56.0f * l.unit, 1e-3);
  // Sphere texture; every glyph of the tag, the two wordmark lines and the motto.
  EXPECT_EQ(base.of_kind(DrawKind::texture_rect).size(), 1u);
  // Each glyph is its own text command, so HOLLOVAN accounts for the 8 and a change of wording
  // changes the sum of 58.
  EXPECT_EQ(base.of_kind(DrawKind::text).size(), 6u + 8u + 6u + 38u);
  const RecordingCanvas glow = scene.glow(StudioSplash::ANIM_TOTAL);
  // Left node, sphere, the two rays' wide strokes, right node (ice and cobalt): no front, no halo, no tips.
  EXPECT_EQ(glow.of_kind(DrawKind::texture_rect).size(), 4u);
  EXPECT_EQ(glow.of_kind(DrawKind::polyline).size(), 2u);
}

TEST(StudioSplash, LifeCycle) {
  SplashScene scene;
  StudioSplash& s = *scene.splash;
  s.start();
  // A single 6 s step runs past the end, and the clock must stop exactly at ANIM_TOTAL.
  scene.frames(1, 6.0);
  EXPECT_EQ(s.time(), StudioSplash::ANIM_TOTAL);
  EXPECT_TRUE(s.is_anim_done());
  // This is 24 frames, enough for the still to reach full opacity.
  scene.seconds(0.4);
  EXPECT_EQ(s.freeze_alpha(), 1.0f);
  EXPECT_TRUE(s.still()->is_visible_in_tree());
  // A new start hides the still and plays from 0 again.
  s.start();
  EXPECT_FALSE(s.is_anim_done());
  EXPECT_FALSE(s.still()->is_visible_in_tree());
  scene.frames(1);
  EXPECT_GT(s.time(), 0.0);
  // Takes effect at once: the still is opaque without another frame being stepped.
  s.force_freeze();
  EXPECT_TRUE(s.is_anim_done());
  EXPECT_EQ(s.still()->modulate().a, 1.0f);
  // The fade-out lasts at least 0.05 s; the clock stands still meanwhile; then the splash is gone.
  Ref<Control> alive(&s);
  s.start();
  s.fade_out_and_free(0.01);
  const double t = s.time();
  // Two frames come to 0.033 s, short of the 0.05 s minimum though past the requested 0.01 s, so
  // the splash must still exist. Two more make 0.067 s and it is freed.
  scene.frames(2);
  ASSERT_TRUE(alive);
  EXPECT_EQ(s.time(), t);
  EXPECT_FALSE(s.is_anim_done());
  scene.frames(2);
  // The reference s is dangling by now; only alive may be consulted.
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace quarn
