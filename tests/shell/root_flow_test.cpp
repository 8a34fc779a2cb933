/*
 * Drives a whole shell scene on fake screens through its states: menu, battle, tutorial, restart,
 * result and back again. Time passes only through step(), in frames of 1/60 s unless a test gives
 * another length, so expected camera and fade values can be worked out from the frame count. The
 * tests read the root's public state directly and take what the HUD and menu were told from the
 * shared screen log. root() looks up the tree's current scene on each call, so checks after a
 * restart or a return to the menu apply to whichever scene is then current.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/camera3d.h"
#include "platform/render/material.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "root_fixture.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

using RootFlowTest = MenuRootFixture;

TEST_F(RootFlowTest, AssemblyEndsOnTheMenuWithTheWorldHidden) {
  EXPECT_TRUE(root().menu_active);
  EXPECT_FALSE(root().world->visible());
  ASSERT_NE(root().hud, nullptr);
  EXPECT_FALSE(root().hud->visible());
  EXPECT_EQ(root().game->main_node, &root());
  EXPECT_EQ(root().game->world_node, root().world);
  EXPECT_TRUE(root().camera->current);
  EXPECT_FLOAT_EQ(root().camera->fov, 45.0f);
  // The menu camera: its record's yaw, else 0.8 rad.
  EXPECT_DOUBLE_EQ(root().cam_yaw, root().map_data->meta.cam_menu && root().map_data->meta.cam_menu->yaw
                                       ? *root().map_data->meta.cam_menu->yaw
                                       : 0.8);
}

TEST_F(RootFlowTest, ABattleOpensPulledBackAndEasesIn) {
  root().start_battle("us");
  EXPECT_FALSE(root().menu_active);
  EXPECT_TRUE(root().world->visible());
  EXPECT_TRUE(root().hud->visible());
  EXPECT_EQ(screens_.calls.back(), "hud enter");
  // The pull-in starts at 1 + 0.62 times the battle distance.
  EXPECT_NEAR(camera_distance(), 1.62 * root().cam_dist, 1e-3 * root().cam_dist);
  step(54);  // 0.9 s: halfway, k = 0.5
  // What is left of the extra distance is 0.5 squared: 1 + 0.62 x 0.25 = 1.155 times the battle
  // distance.
  EXPECT_NEAR(camera_distance(), (1.0 + 0.62 * 0.25) * root().cam_dist, 0.02 * root().cam_dist);
  // 114 frames in all make 1.9 s, past the 1.8 s the pull-in lasts; the timer must then be exactly
  // zero, not slightly below.
  step(60);
  EXPECT_EQ(root().battle_intro_t, 0.0);
  EXPECT_NEAR(camera_distance(), root().cam_dist, 1e-3 * root().cam_dist);
}

TEST_F(RootFlowTest, ATouchEndsThePullInAtOnce) {
  root().start_battle("us");
  // One frame first, so that the touch arrives while the pull-in is under way.
  step();
  tree_.handle_input(InputEvent{TouchEvent{0, true, {400.0f, 300.0f}}});
  step();
  EXPECT_EQ(root().battle_intro_t, 0.0);
}

TEST_F(RootFlowTest, AFrameAdvancesTheBattleByAtMostOneTwentiethOfASecond) {
  root().start_battle("us");
  root().game->start_fight();
  const double before = root().game->clock;
  step(1, 0.2);
  EXPECT_NEAR(root().game->clock - before, 0.05, 1e-12);
  // The 0.15 s cut from the long frame is dropped, not caught up: a following 0.02 s frame adds
  // just its own length, 0.05 + 0.02 = 0.07.
  step(1, 0.02);
  EXPECT_NEAR(root().game->clock - before, 0.07, 1e-12);
}

TEST_F(RootFlowTest, TheTutorialStartsWithoutPullInAndHandsItsCameraToTheBattle) {
  root().start_tutorial();
  EXPECT_EQ(root().battle_intro_t, 0.0);
  EXPECT_TRUE(root().game->tutorial_mode);
  EXPECT_EQ(root().current_side, "us");
  // The tutorial's stored camera and the game's current distance must both agree with the root
  // from the start, before any frame has run.
  EXPECT_DOUBLE_EQ(root().game->tut_cam0.value("dist", 0.0), root().cam_dist);
  EXPECT_DOUBLE_EQ(root().game->cam_dist_now, root().cam_dist);
}

TEST_F(RootFlowTest, RestartKeepsTheSideAndAWorldMatchsSides) {
  root().match_team_sides = {"ru", "us", "ru"};
  root().world_match_mode = true;
  root().start_battle("ru");
  root().restart_battle();
  step();
  step();
  EXPECT_EQ(root().current_side, "ru");
  EXPECT_FALSE(root().menu_active);
  EXPECT_EQ(root().match_team_sides, (std::vector<std::string>{"ru", "us", "ru"}));
  EXPECT_TRUE(root().world_match_mode);
  // Team 0 takes its roster from the first entry of the sides.
  EXPECT_EQ(root().game->team_roster_sides[0], "ru");
  // A plain battle restarts without sides; a return to the menu starts nothing.
  root().world_match_mode = false;
  // The three sides were still in match_team_sides when last checked; with the flag off they must
  // not be carried into the next battle.
  root().restart_battle();
  step(2);
  EXPECT_FALSE(root().world_match_mode);
  EXPECT_TRUE(Root::statics().persistent_team_sides.empty());
  root().return_to_menu();
  step(2);
  EXPECT_TRUE(root().menu_active);
}

TEST_F(RootFlowTest, BackChainTakesOneStepPerState) {
  struct Case {
    const char* name;
    bool battle;
    bool ended;
    std::string menu_screen;
    bool menu_takes;
    bool hud_takes;
    const char* expected;  // "quit", "main", "stay", "pause", "menu"
  };
  const Case cases[] = {
      {"menu main", false, false, "main", false, false, "quit"},
      {"menu deck", false, false, "deck", false, false, "main"},
      {"pre-match open", false, false, "deploy", true, false, "stay"},
      {"battle, hud closes a panel", true, false, "main", false, true, "stay"},
      {"battle, nothing open", true, false, "main", false, false, "pause"},
      {"battle ended", true, true, "main", false, false, "menu"},
  };
  for (const Case& c : cases) {
    // The fakes hold a reference to this same object, so it is reset in place; the menu screen is
    // set before the new scene is built.
    screens_ = {};
    screens_.menu_screen = c.menu_screen;
    screens_.menu_takes_back = c.menu_takes;
    screens_.hud_takes_back = c.hud_takes;
    Tree tree;  // a quit ends a tree for good: each case gets its own
    tree.set_viewport_size({1280.0f, 720.0f});
    tree.set_scene(std::make_unique<Root>(parts_, screen_, StartOptions{}));
    tree.step(1.0 / 60.0);
    auto& scene = *dynamic_cast<Root*>(tree.current_scene());
    if (c.battle) scene.start_battle("us");
    if (c.ended) scene.game->_end(true, "胜利");
    scene._handle_back_request();
    // Later checks override earlier ones, and "stay" remains when nothing visible happened. A
    // change of menu screen shows in the log because the fake menu writes its screen there.
    std::string outcome = "stay";
    if (tree.quit_requested()) outcome = "quit";
    if (!screens_.calls.empty() && screens_.calls.back() == "pause") outcome = "pause";
    if (screens_.menu_screen != c.menu_screen) outcome = screens_.menu_screen;
    tree.step(1.0 / 60.0);
    // The scene is looked up again, since the step may have replaced it and left the earlier
    // reference dangling. A return to the menu can be seen only after that step.
    if (c.battle && dynamic_cast<Root*>(tree.current_scene())->menu_active) outcome = "menu";
    EXPECT_EQ(outcome, c.expected) << c.name;
    // TearDown waits for the worker of the fixture's own tree alone, so this local tree's worker
    // is waited for here.
    loader_wait(tree);
  }
}

TEST_F(RootFlowTest, TheResultCinematicLetterboxesAndTurnsTheCamera) {
  root().start_battle("us");
  // Two seconds, enough for the 1.8 s pull-in to be over before the yaw is noted.
  step(120);
  const double yaw = root().cam_yaw;
  root().play_result_cinematic(true);
  ASSERT_NE(root().result_layer, nullptr);
  EXPECT_EQ(root().result_title->text(), "胜  利");
  EXPECT_EQ(root().result_title->color(), Color::hex("#ffd978"));
  EXPECT_EQ(root().result_sub->text(), "VICTORY · 战斗结束");
  step(18);  // 0.3 s
  // The bars grow to 62 px over 0.55 s, so after 0.3 s they are about 33.8 px high.
  const float bar = 62.0f * 0.3f / 0.55f;
  EXPECT_NEAR(root().result_top->offset(Side::bottom), bar, 0.05f);
  EXPECT_NEAR(root().result_bottom->offset(Side::top), 720.0f - bar, 0.05f);
  // The title waits 0.25 s and then fades in over 0.5 s: 0.05 / 0.5 = 0.1 here. The subtitle has
  // not begun to show.
  EXPECT_NEAR(root().result_title->modulate().a, (0.3 - 0.25) / 0.5, 1e-3);
  EXPECT_EQ(root().result_sub->modulate().a, 0.0f);
  // The camera turns by 0.055 rad a second, 0.0165 rad so far.
  EXPECT_NEAR(root().cam_yaw - yaw, 0.055 * 0.3, 1e-9);
  root().play_result_cinematic(false);
  EXPECT_EQ(root().result_title->text(), "战  败");
  EXPECT_EQ(root().result_title->color(), Color::hex("#e06552"));
  root().start_battle("us");
  // A new battle hides the layer but keeps it, so the pointer is still good here.
  EXPECT_FALSE(root().result_layer->visible());
}

TEST_F(RootFlowTest, PostPassFollowsTheWorldStyle) {
  ShellWorldStyle style;
  root()._apply_post_fx(style);
  EXPECT_FALSE(screen_.post_visible);
  EXPECT_EQ(screen_.render_scale, 1.0f);
  style.post_strength = 0.6;
  style.post_vignette = 0.2;
  style.post_shadow = {0.9f, 0.95f, 1.1f};
  style.fx_scale = 0.7;
  root()._apply_post_fx(style);
  EXPECT_TRUE(screen_.post_visible);
  EXPECT_FLOAT_EQ(screen_.render_scale, 0.7f);
  ASSERT_EQ(screen_.post_material, root().post_mat);
  EXPECT_EQ(std::get<float>(*root().post_mat->uniform("u_strength")), 0.6f);
  EXPECT_EQ(std::get<glm::vec3>(*root().post_mat->uniform("u_shadow_tint")), glm::vec3(0.9f, 0.95f, 1.1f));
  // A tint the style leaves alone arrives as white, which changes no colour.
  EXPECT_EQ(std::get<glm::vec3>(*root().post_mat->uniform("u_highlight_tint")), glm::vec3(1.0f));
  style.post_strength = 0.0;
  // A vignette this faint does not count as an effect, so the pass is off. The render scale is
  // handled apart from that: 0.3 is raised to the floor of 0.5.
  style.post_vignette = 0.0005;
  style.fx_scale = 0.3;
  root()._apply_post_fx(style);
  EXPECT_FALSE(screen_.post_visible);
  EXPECT_FLOAT_EQ(screen_.render_scale, 0.5f);
}

}  // namespace
}  // namespace quarn
