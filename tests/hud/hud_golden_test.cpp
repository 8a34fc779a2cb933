// Golden images of the HUD at 1280 x 720: a defender's deploy panel, the end overlay over the pause
// overlay, a battery's detail view beside a danger-close fire plot, an EW vehicle's readout with its
// rows, and a battle frame drawn over the battlefield through the camera with the minimap and the camera
// pad. The pictures are left in the build folder for a person to look at.

#include <cmath>

#include "hud_fixture.h"
#include "platform/render/camera3d.h"
#include "platform/ui/custom_draw.h"
#include "support/golden_image.h"

namespace quarn {
namespace {

// Renders whole HUD screens and compares them with reference pictures kept in the source tree.
// Each test leaves early without offscreen GL, adds a backdrop, arranges a battle and then takes
// its picture through HudGolden, which lets the motion finish first. The backdrop goes in before
// the HUD so that it lies beneath it. Battle state is mostly written in by hand, which pins the
// numbers the picture shows.
const std::filesystem::path GOLDEN_DIR = std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "tests/hud/golden";
const std::filesystem::path OUT_DIR = QUARN_TEST_OUTPUT_DIR;

// A dusky stand-in for the battlefield beneath the HUD: a sky-to-ground gradient with a faint map grid
// and a few city blocks, so the translucent panels read as they do over the world.
std::unique_ptr<CustomDraw> battlefield_backdrop() {
  auto backdrop = std::make_unique<CustomDraw>("Backdrop");
  backdrop->set_anchors_preset(AnchorPreset::full_rect);
  // The backdrop fills the screen, so it must stay out of mouse handling; some tests press HUD
  // buttons over it.
  backdrop->set_mouse_filter(MouseFilter::Ignore);
  backdrop->on_draw = [](Canvas& canvas) {
    // The sky covers y 0 to 260 and the ground 260 to 720, so the two gradients meet at the
    // horizon without a gap.
    canvas.draw_gradient_rect({{0.0f, 0.0f}, {1280.0f, 260.0f}}, {0.16f, 0.2f, 0.24f, 1.0f},
                              {0.3f, 0.27f, 0.2f, 1.0f});
    canvas.draw_gradient_rect({{0.0f, 260.0f}, {1280.0f, 460.0f}}, {0.19f, 0.2f, 0.16f, 1.0f},
                              {0.09f, 0.1f, 0.09f, 1.0f});
    // The lines fan out from the horizon, since x counts 0.25 at the top and 1.6 at the bottom.
    // For i = 0, x is -640 and the line runs from 480 to -384; for i = 10, x is 0 and it stands
    // upright at 640.
    for (int i = 0; i < 40; ++i) {
      const float x = static_cast<float>(i) * 64.0f - 640.0f;
      canvas.draw_line({640.0f + x * 0.25f, 260.0f}, {640.0f + x * 1.6f, 720.0f}, {1.0f, 1.0f, 1.0f, 0.035f},
                       1.0f);
    }
    // The power spreads the rows towards the viewer: i = 0 lies on the horizon at 260, i = 1 near
    // 274 and i = 8 near 641. The cast comes before the division, which in whole numbers would
    // give 0 each time.
    for (int i = 0; i < 9; ++i) {
      const float y = 260.0f + 460.0f * std::pow(static_cast<float>(i) / 9.0f, 1.6f);
      canvas.draw_line({0.0f, y}, {1280.0f, y}, {1.0f, 1.0f, 1.0f, 0.035f}, 1.0f);
    }
    const Rect2 blocks[] = {{{420.0f, 300.0f}, {90.0f, 60.0f}},  {{560.0f, 330.0f}, {140.0f, 80.0f}},
                            {{760.0f, 310.0f}, {70.0f, 110.0f}}, {{880.0f, 380.0f}, {160.0f, 70.0f}},
                            {{470.0f, 430.0f}, {120.0f, 90.0f}}, {{700.0f, 470.0f}, {180.0f, 110.0f}}};
    for (const Rect2& block : blocks) {
      canvas.draw_rect(block, {0.23f, 0.23f, 0.21f, 1.0f});
      // A lighter strip 6 px high along the top edge, drawn after the block so that it lies over
      // it.
      canvas.draw_rect({block.position, {block.size.x, 6.0f}}, {0.34f, 0.33f, 0.29f, 1.0f});
    }
  };
  return backdrop;
}

class HudGolden : public HudTest {
 protected:
  // The whole screen once every motion is over; skipped without offscreen GL.
  std::optional<RgbaImage> picture() {
    // A picture taken during a panel's entrance would depend on the frame it fell on, so the
    // motion runs out first.
    ui.run_for(0.8);
    return testing_ui::screen_picture(*ui.tree.root());
  }
};

TEST_F(HudGolden, ADefendersDeployPanel) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  ui.add_screen(battlefield_backdrop());
  battle("ru");
  game.war_points = 735.0;
  game.fort_left["sandbag"] = 4;
  ASSERT_TRUE(ui.click("部署"));
  const auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "deploy_panel_defender.png", OUT_DIR,
                                         "deploy_panel_defender"));
}

TEST_F(HudGolden, TheEndOverlayOverThePauseOverlay) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  ui.add_screen(battlefield_backdrop());
  // start() instead of battle(), so that the stubs are in place before the HUD is attached.
  start("us");
  auto fire = std::make_unique<StubFireSupport>();
  fire->stats = {.missions = 6,
                 .rounds = 28,
                 .hits = 11,
                 .kills = 4,
                 .cb_detections = 2,
                 .warnings = 3,
                 .intercepted = 1};
  game.support = std::move(fire);
  auto air = std::make_unique<StubAir>();
  air->stats = {.sorties = 3,
                .lost = 1,
                .returns = 2,
                .aam_fired = 2,
                .arm_hit = 1,
                .arm_missed = 1,
                .sam_fired = 4,
                .heli_rockets = 5,
                .heli_rearm_s = 42.0,
                .hits = 7,
                .kills = 2};
  game.air = std::move(air);
  attach();
  poll();
  // The pause has to open before the battle ends, because the HUD refuses to open it afterwards.
  // The 0.4 seconds let its entrance finish.
  ASSERT_TRUE(ui.click("菜单 / 暂停"));
  ui.run_for(0.4);
  game._end(true, "攻方胜利 · 我方已占领全部目标区域");
  const auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(
      testing_ui::matches_golden(*image, GOLDEN_DIR / "end_over_pause.png", OUT_DIR, "end_over_pause"));
}

TEST_F(HudGolden, ABatterysDetailViewBesideADangerClosePlot) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  ui.add_screen(battlefield_backdrop());
  battle("us");
  game.start_fight();
  const Unit& own = game.units.front();
  ASSERT_TRUE(game.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe"));
  // The request comes first, as it creates the pending support that the plot is written to. The
  // point lies about 63 from the unit (60 and 20 along the axes), near enough for the danger-close
  // mark asserted next.
  ASSERT_TRUE(game.plot_support_target(own.x + 60, own.z + 20, nullptr).ok);
  ASSERT_TRUE(game.pending_support->plot->preview.danger_close);
  // The selection is written directly instead of pressed, so the panel is shown and its list
  // rebuilt by hand below.
  hud->sup_sel = {"offmap", "us_tube_bty", 0, game.setup_serial, "HE", "adjust"};
  hud->support_panel->show();
  hud->_rebuild_support_list(false);
  poll();
  // Checked before the picture, so that a missing plot panel fails here by name and not as a mere
  // difference in pixels.
  ASSERT_TRUE(hud->support_plot_panel->visible());
  const auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "support_detail_danger_close.png", OUT_DIR,
                                         "support_detail_danger_close"));
}

TEST_F(HudGolden, AnEwVehiclesReadoutAndRows) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  ui.add_screen(battlefield_backdrop());
  battle("us");
  game.start_fight();
  const Unit& own = game.units.front();
  Unit* jammer = game.spawn_unit("us_ew", own.x + 300, own.z, 0);
  ASSERT_NE(jammer, nullptr);
  // The vehicle's state is set outright rather than reached through orders, and before it is
  // selected, so the readout finds it complete.
  jammer->deployed = true;
  jammer->deploy_t = 3.0;
  jammer->ew_mode = "radar";
  jammer->ew_mode_cd = 1.4;
  game.select_unit(jammer);
  poll();
  const auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "ew_vehicle_selection.png", OUT_DIR,
                                         "ew_vehicle_selection"));
}

// A plain dark ground, so the overlay's symbols stand out as they are drawn.
std::unique_ptr<CustomDraw> plain_backdrop() {
  auto backdrop = std::make_unique<CustomDraw>("Backdrop");
  backdrop->set_anchors_preset(AnchorPreset::full_rect);
  backdrop->set_mouse_filter(MouseFilter::Ignore);
  backdrop->on_draw = [](Canvas& canvas) {
    canvas.draw_gradient_rect({{0.0f, 0.0f}, {1280.0f, 720.0f}}, {0.17f, 0.19f, 0.18f, 1.0f}, {0.1f, 0.11f, 0.1f, 1.0f});
  };
  return backdrop;
}

TEST_F(HudGolden, ABattleFrameOverTheBattlefield) {
  if (!testing_ui::has_offscreen_gl()) GTEST_SKIP() << "no offscreen GL";
  ui.add_screen(plain_backdrop());
  constexpr double PX = 10000.0;
  constexpr double PZ = 11000.0;
  // The heights of the plane, the missile and the camera are all measured from this ground level,
  // so the scene keeps its shape on the map's terrain.
  const double ground = map.gy(PX, PZ);
  auto fire = std::make_unique<StubFireSupport>();
  fire->radar_range = 1400.0;  // jammed
  fire->contacts = {cb_contact(PX + 500, PZ - 700, 9.2)};
  game.support = std::move(fire);
  auto jamming = std::make_unique<StubEw>();
  // The reference is taken before the move, which leaves the local pointer null while the object
  // stays where it is. The emitters are filled in through it once the jammer exists. The air stub
  // below works the same way.
  StubEw& ew = *jamming;
  game.ew = std::move(jamming);
  auto air_arm = std::make_unique<StubAir>();
  StubAir& air = *air_arm;
  game.air = std::move(air_arm);
  Objective objective;
  objective.name = "港口仓库";
  objective.x = PX + 200;
  objective.z = PZ - 300;
  objective.r = 600;
  game.objectives = {objective};

  // Places a unit by its offset from the scene's centre: dx = -250 gives x = 9750. The reference
  // lets the caller set the unit's state in the same statement.
  const auto put = [&](std::string_view type_id, int team, double dx, double dz) -> Unit& {
    Unit* unit = game.spawn_unit(type_id, PX + dx, PZ + dz, team);
    EXPECT_NE(unit, nullptr) << type_id;
    return *unit;
  };
  Unit& radar = put("us_cbr", 0, -250, 150);
  radar.selected = radar.deployed = true;
  Unit& jammer = put("us_ew", 0, 150, 250);
  jammer.selected = jammer.deployed = jammer.emitting = true;
  // The emitter points at the jammer and takes its position, so it has to come after the spawn.
  // The stub colours the mode "comm" purple and any other grey.
  ew.emitters = {{&jammer, 0, jammer.x, jammer.z, "comm", 900, 1}};
  put("us_tank", 0, -60, -40).hp = 420;
  put("us_inf", 0, 40, 60);
  // Team 2 is neither the player's 0 nor the 1 of the two units below, so the picture holds three
  // teams.
  put("us_ifv", 2, -180, -220);
  put("ru_tank", 1, 380, -520).spotted = true;
  put("ru_inf", 1, 600, -400);  // unseen
  game.move_marks = {{PX - 120, PZ - 160, 1.5, 2.0}};
  game.smoke_clouds = {{PX + 420, PZ - 280, 120, 12, 18}};

  Aircraft plane = aircraft("AIR1", 0);
  plane.name = "A-10C";
  plane.x = PX - 500;
  plane.y = ground + 420;
  plane.z = PZ - 400;
  plane.heading = 2.4;
  plane.hp = 80;
  plane.max_hp = 100;
  plane.fuel = 61;
  plane.max_fuel = 95;
  plane.flare_t = 0.8;
  plane.aim = {PX + 400, PZ - 500};
  // The fleet takes a copy, so every field of the plane has to be set above this line.
  air.fleet = {plane};
  // Must equal the plane's id, since the stub finds the selected aircraft by comparing the two.
  // The missile's target id below names the same plane.
  air.selected = "AIR1";
  AirMissile missile;
  missile.kind = "sam";
  missile.target_kind = "air";
  missile.target_id = "AIR1";
  missile.x = PX + 300;
  missile.z = PZ - 900;
  missile.y0 = ground + 10;
  missile.t = 1.4;
  missile.T = 3.0;
  air.flying = {missile};

  // Built by hand rather than requested as in the battery test, which fixes the flight time at
  // 17.4 and the radius at 160 instead of leaving them to the battle.
  PendingSupport pending;
  pending.source_kind = "offmap";
  SupportPlot plot;
  plot.x = PX + 380;
  plot.z = PZ - 560;
  plot.preview.eta = 17.4;
  plot.preview.radius = 160;
  pending.plot = plot;
  game.pending_support = pending;

  attach();
  Camera3D camera;
  // The eye stands 1500 above the ground and 1300 behind the point it looks at, so the view falls
  // at about 49 degrees.
  camera.look_at_from({PX, ground + 1500.0, PZ + 1100.0}, {PX, ground, PZ - 200.0});
  hud->camera = &camera;
  root.target = {PX, PZ};
  poll();
  const auto image = picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing_ui::matches_golden(*image, GOLDEN_DIR / "battle_overlay.png", OUT_DIR, "battle_overlay"));
}

}  // namespace
}  // namespace quarn
