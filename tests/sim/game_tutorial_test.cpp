/*
 * Plays the tutorial battle and checks when its steps advance, what gets skipped and what is
 * stored at the end. A test brings about a step's goal through ordinary game calls or by writing
 * fields, then counts the ticks until tut_step changes. Steps 6, 7 and 11 are reading steps that
 * wait for tut_manual_next, while the others are checked by tick. Finishing or leaving sets
 * tut_done and writes the tutorial_done setting, after which further calls change nothing.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "recording_services.h"
#include "sim/battle_settings.h"
#include "sim/tutorial_texts.h"

namespace quarn {
namespace {

// The tutorial battle on the legacy layout: a tank, a rifle squad and an IFV against one squad.
class GameTutorialTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    game.audio = &services.sound;
    ASSERT_TRUE(game.setup_match(29, "us", true));
    ASSERT_EQ(game.units.size(), 4u);
  }
  // The indices follow the order in which setup spawns the units, with the tank at 0, so changing
  // that order breaks these accessors.
  Unit& squad() { return game.units[1]; }
  Unit& ifv() { return game.units[2]; }
  Unit& enemy() { return game.units[3]; }
  // Ticks 0.1 s steps until the step changes; returns how many it took, or 0 after max_steps.
  int ticks_to_advance(int max_steps) {
    // Returning 0 is unambiguous because the count starts at 1: a step that changes on the first
    // tick gives 1.
    const int step = game.tut_step;
    for (int i = 1; i <= max_steps; ++i) {
      game.tick(0.1);
      if (game.tut_step != step) return i;
    }
    return 0;
  }
  static Json camera(double dist, double tx, double tz, double yaw, double pitch) {
    return {{"dist", dist}, {"tx", tx}, {"tz", tz}, {"yaw", yaw}, {"pitch", pitch}};
  }
  void set_camera_now(double dist, double tx, double tz, double yaw, double pitch) {
    game.cam_dist_now = dist;
    game.cam_tx_now = tx;
    game.cam_tz_now = tz;
    game.cam_yaw_now = yaw;
    game.cam_pitch_now = pitch;
  }
  RecordingServices services;
};

TEST_F(GameTutorialTest, EveryStepHasItsTextAndTheReadingStepsAreMarked) {
  for (std::string_view text : TUT_TEXTS) EXPECT_FALSE(text.empty());
  for (int step = 0; step < TUT_STEP_COUNT; ++step) {
    // The flag decides whether a step waits for the button or is checked by tick.
    EXPECT_EQ(TUT_MANUAL[static_cast<std::size_t>(step)], step == 6 || step == 7 || step == 11) << step;
  }
}

TEST_F(GameTutorialTest, ScriptedRunThroughEveryStepStoresTheOutcome) {
  game.tut_cam0 = camera(1900, 9700, 11400, 0.5, 0.9);
  set_camera_now(1700, 9700, 11400, 0.5, 0.9);
  // Six ticks reach 0.6 s without advancing and the seventh does. The same 7 after the later goals
  // shows that the wait starts afresh with each step.
  EXPECT_EQ(ticks_to_advance(100), 7);  // the first check after 0.6 s

  game.select_unit(&squad());
  EXPECT_EQ(ticks_to_advance(100), 7);
  ASSERT_GT(game.order_move_selected(9760, 11480), 0);
  EXPECT_EQ(ticks_to_advance(100), 7);
  ASSERT_NE(game.deploy_unit("us_inf"), nullptr);
  EXPECT_EQ(ticks_to_advance(100), 7);
  game.objectives[0].owner = 0;
  game.objectives[0].hold = 1;
  EXPECT_EQ(ticks_to_advance(100), 7);
  game._kill(enemy(), nullptr);
  EXPECT_EQ(ticks_to_advance(100), 7);

  ASSERT_EQ(game.tut_step, 6);
  // 700 ticks are 70 s, past the 60 s after which an unmet step of the other kind is skipped.
  EXPECT_EQ(ticks_to_advance(700), 0);  // a reading step has no time limit
  game.tut_manual_next();
  EXPECT_EQ(game.tut_step, 7);
  game.tut_manual_next();

  // The squad still carries the move ordered for step 2. It is placed 20 from the IFV with target
  // and path cleared, so boarding starts from a standing unit.
  squad().x = ifv().x + 20;
  squad().z = ifv().z;
  squad().move_target.reset();
  squad().path.reset();
  ASSERT_TRUE(game.board_transport(&squad(), &ifv()));
  EXPECT_EQ(ticks_to_advance(100), 7);
  ASSERT_EQ(game.unload_transport(&ifv()), 1);
  EXPECT_EQ(ticks_to_advance(100), 7);

  // The new grid has a single building, which is why the squad enters index 0.
  use_grid({{240, 240, 40, 40, 0, 30}});
  squad().x = 240;
  squad().z = 270;
  ASSERT_TRUE(game.enter_garrison(&squad(), 0));
  EXPECT_EQ(ticks_to_advance(100), 7);

  ASSERT_EQ(game.tut_step, 11);
  EXPECT_FALSE(BattleSettings::_load_bool_setting("tutorial_done", false));
  // Clearing the log leaves just the sounds of the last button press: completion adds a second one
  // at 0.90, which leaving early does not play.
  services.log.calls.clear();
  game.tut_manual_next();
  EXPECT_EQ(game.tut_step, 12);
  EXPECT_TRUE(game.tut_done);
  EXPECT_TRUE(BattleSettings::_load_bool_setting("tutorial_done", false));
  EXPECT_EQ(services.log.calls, (std::vector<std::string>{"play ui_ok 0.50", "play ui_ok 0.90"}));
  EXPECT_TRUE(game.toast_text.find("跳过") == std::string::npos);
}

TEST_F(GameTutorialTest, AnUnmetStepIsSkippedAfterSixtySeconds) {
  // The camera never moves, so step 0 stays unmet: 600 ticks are not enough and the 601st skips
  // it. The wait is back at zero for step 1.
  EXPECT_EQ(ticks_to_advance(700), 601);
  EXPECT_EQ(game.tut_step, 1);
  EXPECT_EQ(game.toast_text, "跳过这一步");
  EXPECT_DOUBLE_EQ(game.tut_wait, 0.0);
}

TEST_F(GameTutorialTest, CameraStepNeedsAClearMoveFromTheStartingView) {
  struct Case {
    const char* what;
    double dist, tx, tz, yaw, pitch;
    bool done;
  };
  // Zooming and panning count from about 80 m, in either direction. The diagonal case moves 55.86
  // on both axes, a distance of 79 m, so adding the axes (111.7) would wrongly pass. From yaw 3.1
  // to -3.1 the plain difference is 6.2, but the real turn across the wrap is about 0.08 rad.
  const Case cases[] = {
      {"untouched", 1900, 1000, 1000, 3.1, 0.9, false},
      {"zoomed 81 m", 1819, 1000, 1000, 3.1, 0.9, true},
      {"zoomed 79 m", 1979, 1000, 1000, 3.1, 0.9, false},
      {"panned 81 m", 1900, 1081, 1000, 3.1, 0.9, true},
      {"panned 79 m diagonally", 1900, 1055.86, 1055.86, 3.1, 0.9, false},
      {"turned 0.19 rad", 1900, 1000, 1000, 2.91, 0.9, true},
      {"turned across the wrap", 1900, 1000, 1000, -3.1, 0.9, false},
      {"tilted 0.11 rad", 1900, 1000, 1000, 3.1, 0.79, true},
  };
  EXPECT_FALSE(game._tut_step_done(0));  // no starting view yet
  game.tut_cam0 = camera(1900, 1000, 1000, 3.1, 0.9);
  for (const Case& c : cases) {
    set_camera_now(c.dist, c.tx, c.tz, c.yaw, c.pitch);
    EXPECT_EQ(game._tut_step_done(0), c.done) << c.what;
  }
}

TEST_F(GameTutorialTest, StepsWhoseGoalAlreadyHoldsStillLastSixTenths) {
  game.tut_step = 9;  // nobody rides: the unload step passes at once
  EXPECT_EQ(ticks_to_advance(100), 7);
  EXPECT_EQ(game.tut_step, 10);
}

TEST_F(GameTutorialTest, HoldingAnObjectiveComparesSideCodes) {
  for (Objective& objective : game.objectives) objective.owner = 0;
  // Teams 0 and 2 are on the same side, so team 2 passes although the owner is stored as 0.
  // Comparing the raw numbers would fail it.
  for (int team : {0, 2}) {
    game.player_team = team;
    EXPECT_TRUE(game._tut_step_done(4)) << team;
  }
  game.player_team = 1;
  EXPECT_FALSE(game._tut_step_done(4));
}

TEST_F(GameTutorialTest, NextOnlyCompletesReadingSteps) {
  game.tut_step = 5;
  game.tut_manual_next();
  EXPECT_EQ(game.tut_step, 5);
  game.tut_step = 6;
  game.tutorial_mode = false;
  game.tut_manual_next();
  EXPECT_EQ(game.tut_step, 6);
  game.tutorial_mode = true;
  game.tut_manual_next();
  EXPECT_EQ(game.tut_step, 7);
}

TEST_F(GameTutorialTest, LeavingEarlyStoresFalseOnce) {
  // Storing true first makes the later false a real write. The other setting must survive it.
  ASSERT_TRUE(BattleSettings::_save_bool_setting("tutorial_done", true));
  ASSERT_TRUE(BattleSettings::_save_string_setting("ai_diff", "hard"));
  game.tut_step = 3;
  services.log.calls.clear();
  game.finish_tutorial(false);
  EXPECT_TRUE(game.tut_done);
  // The fallback is true, so this passes only if false was actually stored, not if the key is
  // missing.
  EXPECT_FALSE(BattleSettings::_load_bool_setting("tutorial_done", true));
  EXPECT_EQ(BattleSettings::_load_string_setting("ai_diff", ""), "hard");
  EXPECT_EQ(services.log.calls, std::vector<std::string>{"play ui_ok 0.50"});

  // tut_done is already set, so this call must neither overwrite the stored false nor play a
  // sound.
  game.finish_tutorial(true);
  EXPECT_FALSE(BattleSettings::_load_bool_setting("tutorial_done", true));
  game.tut_step = 6;
  game.tut_manual_next();  // done: the buttons do nothing any more
  EXPECT_EQ(game.tut_step, 6);
  EXPECT_EQ(services.log.calls.size(), 1u);
}

TEST_F(GameTutorialTest, TheTutorialBattleNeverEndsByItself) {
  // This was the only enemy, so an ordinary wipe-out rule would have its chance on the next tick.
  game._kill(enemy(), nullptr);
  game.tick(0.1);
  EXPECT_FALSE(game.ended);
}

}  // namespace
}  // namespace quarn
