/*
 * Starts the shell's root in its different ways and checks which path it takes: the full boot
 * flow, a direct start of the battle or a hosted run that quits with a status. The boot flow goes
 * from the splash, if it is due, through the choice of a map on a first run to loading, where a
 * worker thread builds the map data before the world is set up over a series of frames. The
 * statics of the root and the saved settings decide the path, so they must be in place before
 * start() is called. The last tests cut the flow short while loading is under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "root_fixture.h"
#include "sim/game.h"

namespace quarn {
namespace {

using RootStartupTest = RootFixture;

// The whole entry must match, argument included, as in "loading 曼哈顿中城".
bool logged(const ShellLog& log, const std::string& call) {
  return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end();
}

// How the scene was (re)loaded, given by the statics it meets, decides the start-up path.
TEST_F(RootStartupTest, StaticsChooseTheStartupPath) {
  struct Case {
    const char* name;
    Root::Statics statics;
    bool boot_flow;
    bool splash;
    std::string side;  // of the battle that runs once started: with no menu, the menu state starts one
  };
  // Untouched statics are what a new process has, so the splash is still due.
  Root::Statics program_start;
  Root::Statics map_change;
  map_change.splash_shown = true;
  map_change.skip_boot_splash = true;
  Root::Statics restart;
  restart.splash_shown = true;
  restart.auto_start_side = "ru";
  Root::Statics back_to_menu;
  back_to_menu.splash_shown = true;
  const Case cases[] = {
      {"program start", program_start, true, true, "us"},
      {"map change", map_change, true, false, "us"},
      {"offline restart", restart, false, false, "ru"},
      {"return to menu", back_to_menu, false, false, "us"},
  };
  // With a map already chosen, the boot flow does not stop at the first-run choice.
  select_map();
  for (const Case& c : cases) {
    // Cleared so that a splash logged by an earlier case is not taken for this one's.
    log_ = {};
    Root::statics() = c.statics;
    start();
    EXPECT_EQ(root()._boot_flow_running, c.boot_flow) << c.name;
    EXPECT_EQ(logged(log_, "splash start"), c.splash) << c.name;
    EXPECT_TRUE(Root::statics().splash_shown) << c.name;
    // The skip flag and the automatic side serve one start only and are used up by it, while the
    // splash flag stays set for the rest of the run.
    EXPECT_FALSE(Root::statics().skip_boot_splash) << c.name;
    EXPECT_TRUE(Root::statics().auto_start_side.empty()) << c.name;
    ASSERT_TRUE(finish_boot()) << c.name;
    step(2);
    ASSERT_NE(root().game, nullptr) << c.name;
    EXPECT_FALSE(root().menu_active) << c.name;
    EXPECT_EQ(root().current_side, c.side) << c.name;
    EXPECT_EQ(root().game->player_side, c.side) << c.name;
  }
}

TEST_F(RootStartupTest, BootProgressRisesThroughItsStagesWithTheirCaps) {
  select_map();
  start();
  while (!root()._boot_loading_started) step();
  // Blocks the test without letting frames pass. However slow the machine, the root then finds the
  // worker done at its first check, which keeps the frame counts below stable.
  root().loader().wait_until_done();
  ASSERT_TRUE(finish_boot());
  const std::vector<Root::BootProgress>& progress = root().boot_progress;
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front().value, 0.02);
  EXPECT_EQ(progress.back().value, 1.0);
  EXPECT_EQ(progress.back().text, "准备就绪 · 进入战区");
  const double frame = 1.0 / 60.0;
  double last = 0.0;
  bool worker_done = false;
  for (const Root::BootProgress& stage : progress) {
    EXPECT_GE(stage.value, last) << stage.text;
    last = stage.value;
    // Once any other stage has been reported, the worker's stage must not come back. Its share of
    // the bar ends at 0.3, and the wait that follows stays between 0.3 and 0.34.
    if (stage.text == "正在生成战区数据与导航网格…") {
      EXPECT_FALSE(worker_done);
      EXPECT_LE(stage.value, 0.3);
    } else {
      worker_done = true;
    }
    if (stage.text == "正在准备渲染战区…") {
      EXPECT_GE(stage.value, 0.3);
      EXPECT_LE(stage.value, 0.34);
    }
  }
  // The world's first step waits for 2.4 s of loading, and each step has two frames before it.
  const auto at = [&](std::string_view text) {
    // Finds the first record with this text, or the end if there is none, which is why each use is
    // followed by an ASSERT.
    return std::find_if(progress.begin(), progress.end(), [&](const auto& stage) { return stage.text == text; });
  };
  const auto waiting = at("正在准备渲染战区…");
  ASSERT_NE(waiting, progress.end());
  EXPECT_LE(waiting->frame - progress.front().frame, 2u) << "the worker was done at the first check";
  const auto first_step = at("正在构建天空与光照环境…");
  ASSERT_NE(first_step, progress.end());
  EXPECT_GE(static_cast<double>(first_step->frame - progress.front().frame) * frame, Root::MIN_LOADING_S);
  // Twelve even steps over half of the bar, starting at 0.36: each adds 0.5 / 12, or about 0.0417,
  // and the last is 0.36 + 11 * 0.0417 = 0.8183. The values are rounded to four places, hence the
  // tolerance.
  const double step_values[] = {0.36,   0.4017, 0.4433, 0.485,  0.5267, 0.5683,
                                0.61,   0.6517, 0.6933, 0.735,  0.7767, 0.8183};
  for (std::size_t i = 0; i < 12; ++i) {
    const auto stage = first_step + static_cast<std::ptrdiff_t>(i);
    EXPECT_NEAR(stage->value, step_values[i], 5e-5) << stage->text;
    if (i > 0) {
      // Two frames pass before a step and one for the step itself, so the picture can be refreshed
      // between them.
      EXPECT_EQ(stage->frame - (stage - 1)->frame, 3u) << stage->text;
    }
  }
  EXPECT_TRUE(root().menu_active || root().game->phase != BattlePhase::deploy);
  EXPECT_TRUE(logged(log_, "loading freed"));
  EXPECT_FALSE(root()._splash_active);
}

// No map is selected beforehand, so the flow stops and asks. An unknown name falls back to
// "manhattan" and starts loading; from then on a second choice is ignored, even a valid one.
TEST_F(RootStartupTest, FirstRunChoiceTakesOneMapOnly) {
  start();
  ASSERT_TRUE(root()._boot_flow_running);
  step(60);  // the splash plays first
  ASSERT_TRUE(logged(log_, "select"));
  EXPECT_FALSE(root()._boot_loading_started);
  root()._on_boot_map_chosen("paris");  // not a city of the game
  EXPECT_TRUE(root()._boot_loading_started);
  EXPECT_EQ(root().map_choice, "manhattan");
  root()._on_boot_map_chosen("tokyo");
  EXPECT_EQ(root().map_choice, "manhattan");
  const Json settings = read_settings();
  EXPECT_EQ(settings.value("map_id", ""), "manhattan");
  EXPECT_TRUE(settings.value("map_selected", false));
  ASSERT_TRUE(finish_boot());
  EXPECT_TRUE(logged(log_, "loading 曼哈顿中城"));
}

// The runner's return value becomes the exit code of the program. The world and the game must
// exist before it is called, but there is no camera, and the map is "legacy" whatever the settings
// say.
TEST_F(RootStartupTest, HostedRunGetsItsSceneAndItsStatusQuits) {
  int runs = 0;
  parts_.run_simtest = [&](Root& root) {
    ++runs;
    EXPECT_TRUE(root.simtest);
    EXPECT_NE(root.world, nullptr);
    EXPECT_NE(root.game, nullptr);
    EXPECT_EQ(root.camera, nullptr);
    EXPECT_EQ(root.map_choice, "legacy");
    return 3;
  };
  start({"--simtest"});
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(tree_.quit_requested());
  EXPECT_EQ(tree_.exit_code(), 3);
}

// No runner is supplied for this option here; the program quits with 2 instead of going on to the
// menu.
TEST_F(RootStartupTest, AHostedRunThatIsNotBuiltQuitsWithTwo) {
  start({"--menutest"});
  EXPECT_TRUE(tree_.quit_requested());
  EXPECT_EQ(tree_.exit_code(), 2);
}

// The worker builds into a state it shares with the loader, which joins it: reloading the scene or
// ending the program mid-load frees nothing the worker still writes, and the boot flow never resumes.
TEST_F(RootStartupTest, ReloadWhileTheWorkerRunsEndsTheBootFlow) {
  select_map();
  // These two flags are those of a change of map: without a splash, loading begins within the two
  // steps below.
  Root::statics().splash_shown = true;
  Root::statics().skip_boot_splash = true;
  start();
  step(2);
  ASSERT_TRUE(root()._boot_loading_started);
  // The new scene is a plain node, so any progress logged from here on could only come from the
  // old boot flow.
  tree_.reload_scene([] { return std::make_unique<Node>("after"); });
  step();
  const std::size_t told = log_.progress.size();
  // More than three seconds, longer than the shortest loading time, so a flow that was still alive
  // would have moved on and reported progress.
  step(200);
  EXPECT_EQ(log_.progress.size(), told);
  EXPECT_EQ(tree_.waiting_count(), 0u);
}

// The test ends as soon as loading has begun, so the fixture is torn down while the worker may
// still be running. That teardown is the real check: it has to join the thread without a crash or
// a hang.
TEST_F(RootStartupTest, ProgramEndWhileTheWorkerRunsJoinsIt) {
  select_map();
  Root::statics().splash_shown = true;
  Root::statics().skip_boot_splash = true;
  start();
  step(2);
  ASSERT_TRUE(root()._boot_loading_started);
}

}  // namespace
}  // namespace quarn
