/*
 * Runs the whole menu check inside a real scene tree and looks at its printed lines, its exit code
 * and the user files it leaves behind. run() assembles the shell from its parts, steps the tree
 * until the check asks to quit, and picks the check's lines out of the captured output. The tests
 * write or remove the settings and decks files beforehand and compare them afterwards, for a full
 * run and for one that stops early.
 */
#include "checks/menu_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "hud/hud.h"
#include "menu/menu.h"
#include "models/unit_mesh.h"
#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "shell/root.h"
#include "sim/deck_presets.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"
#include "world/world.h"

namespace quarn {
namespace {

// MENUTEST on the packaged older map's assembled scene, as the program hosts it.
class MenuCheckTest : public TempUserDirTest {
 protected:
  struct Outcome {
    int status = 0;
    std::vector<std::string> lines;
  };

  // The HUD left out stops the run half-way, after it has written both user files.
  static Outcome run(bool with_hud) {
    ShellParts parts;
    parts.make_world = [] { return std::make_unique<World>(); };
    parts.make_unit_models = [] { return std::make_unique<UnitMesh>(); };
    parts.make_menu = [] { return std::make_unique<Menu>(); };
    // Without this, make_hud stays empty while the other parts are supplied as usual.
    if (with_hud) parts.make_hud = [] { return std::make_unique<Hud>(); };
    parts.run_menutest = run_menutest;
    ScreenSettings screen;
    // This state is shared by the whole process, so it is reset before and after the run to keep
    // one run from affecting the next.
    Root::statics() = {};
    Outcome outcome;
    testing::internal::CaptureStdout();
    {
      // The tree lives in its own block so that it is destroyed, along with the scene, before the
      // statics are reset and the capture ends. Anything printed during teardown is therefore
      // still captured.
      Tree tree;
      tree.set_viewport_size({1280.0f, 720.0f});
      tree.set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), t.viewport_size()); });
      tree.set_scene(std::make_unique<Root>(parts, screen, StartOptions({"--menutest"})));
      while (!tree.quit_requested()) tree.step(1.0 / 60.0);
      // Has to be copied out here, as the tree is gone after the block.
      outcome.status = tree.exit_code();
    }
    Root::statics() = {};
    const std::string printed = testing::internal::GetCapturedStdout();
    std::size_t at = 0;
    while (at < printed.size()) {
      const std::size_t end = printed.find('\n', at);
      // When the last line has no newline, end is npos and the oversized length is cut to what
      // remains, so that line is still kept before the loop breaks.
      const std::string line = printed.substr(at, end - at);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test. Other output on stdout is dropped.
      if (line.rfind("MENUTEST ", 0) == 0) outcome.lines.push_back(line);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return outcome;
  }

  // Each line begins with its own head, in this order.
  static void expect_in_order(const std::vector<std::string>& lines) {
    // The sizes must agree before the loop, which uses one index for both lists. A failure here
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(lines.size(), LINE_HEADS.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind(LINE_HEADS[i], 0), 0u) << lines[i];
  }
  static const std::vector<std::string> LINE_HEADS;
};

// Most heads stop where a value that may vary begins. The campad line is spelled out with its
// values, so these are checked too. A line added to the check or moved within it needs the same
// change here.
const std::vector<std::string> MenuCheckTest::LINE_HEADS = {"MENUTEST deck view rows=",
                                                            "MENUTEST settings sound_on=",
                                                            "MENUTEST battle started units=",
                                                            "MENUTEST models tank_meshes=",
                                                            "MENUTEST after 10 ticks units=",
                                                            "MENUTEST defender start team=",
                                                            "MENUTEST defender deploy panel visible=",
                                                            "MENUTEST defender deploy=",
                                                            "MENUTEST defender 30s alive attacker=",
                                                            "MENUTEST tutorial mode=",
                                                            "MENUTEST codex opened screen=",
                                                            "MENUTEST cam btns zoom ",
                                                            "MENUTEST campad hit0=0 hit5=4 miss=-1",
                                                            "MENUTEST box select selected="};

TEST_F(MenuCheckTest, PrintsItsLinesAndLeavesTheUserFilesAsTheyWere) {
  // Written by hand, in a form no save of ours would give, so that any rewrite shows.
  const std::string settings = "{ \"ai_diff\": \"hard\",  \"sound_on\": true }\n";
  const std::string decks = "{\"us\": {\"active\": 1, \"presets\": []}}  \n";
  ASSERT_TRUE(write_file_atomic(settings_file_path(), settings).ok);
  ASSERT_TRUE(write_file_atomic(decks_file_path(), decks).ok);
  const Outcome kept = run(true);
  EXPECT_EQ(kept.status, 0);
  expect_in_order(kept.lines);
  EXPECT_EQ(read_file(settings_file_path()), settings);
  EXPECT_EQ(read_file(decks_file_path()), decks);

  // Second round with neither file present: putting things back now means that the files the run
  // wrote are gone again, not left with default contents.
  std::filesystem::remove(settings_file_path());
  std::filesystem::remove(decks_file_path());
  const Outcome fresh = run(true);
  EXPECT_EQ(fresh.status, 0);
  expect_in_order(fresh.lines);
  EXPECT_FALSE(std::filesystem::exists(settings_file_path()));
  EXPECT_FALSE(std::filesystem::exists(decks_file_path()));
}

TEST_F(MenuCheckTest, ARunCutShortStillPutsTheFilesBack) {
  const std::string settings = "{\"shake\": false}";
  ASSERT_TRUE(write_file_atomic(settings_file_path(), settings).ok);
  // The check fails with status 1 but still has to end the loop in run(), which waits for a quit
  // request.
  const Outcome cut = run(false);
  EXPECT_EQ(cut.status, 1);
  // It stopped after the deck edits, the sound toggles and two battles had written both files.
  ASSERT_EQ(cut.lines.size(), 6u);
  // One file existed before and one did not, so this single run covers both restoring old contents
  // and removing a new file.
  EXPECT_EQ(read_file(settings_file_path()), settings);
  EXPECT_FALSE(std::filesystem::exists(decks_file_path()));
}

}  // namespace
}  // namespace quarn
