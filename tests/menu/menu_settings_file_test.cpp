// The menu's setting copies against the settings file of a temporary user folder: what a start loads,
// what a change saves, and the briefing flag of a map change.

#include "menu_fixture.h"

namespace quarn {
namespace {

// The file to start from, the map the root chooses, and the value expected in each of the menu's
// copies.
struct LoadCase {
  std::string name;
  Json file;
  std::string map;
  bool sound, share, shake;
  std::string ai, time, art, color;
};

class MenuSettingsLoad : public MenuTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MenuSettingsLoad, LoadsEachCopyWithItsDefaultAndItsList) {
  const LoadCase& c = GetParam();
  // A null Json stands for no file at all, which is a different case from a file whose content is
  // not an object.
  if (!c.file.is_null()) {
    ASSERT_TRUE(write_settings(c.file));
  }
  // The choice must be set before the menu starts, because it decides which map_time_ key is read.
  root.choice = c.map;
  Menu& m = attach();
  EXPECT_EQ(m.map_id, c.map);
  EXPECT_EQ(m.sound_on, c.sound);
  EXPECT_EQ(m.share_on, c.share);
  EXPECT_EQ(m.shake_on, c.shake);
  EXPECT_EQ(m.ai_diff, c.ai);
  EXPECT_EQ(m.manhattan_time, c.time);
  EXPECT_EQ(m.art_fx, c.art);
  EXPECT_EQ(m.color_preset, c.color);
  // Applied at start: the sound switch and the root's camera shake.
  ASSERT_FALSE(sound.calls.empty());
  // The switch is applied at start even when nothing changes: with no file the sound object is
  // already on, and "enable" is logged all the same.
  EXPECT_EQ(sound.calls.front(), c.sound ? "enable" : "disable");
  EXPECT_EQ(root.shake, c.shake);
}

// A value outside its list, or of another type such as the number 3 for art_fx, loads as the
// default. The older manhattan_time key counts only on manhattan and only without the map's own
// key: "night" alone gives night, "night" beside map_time_manhattan "terminal" gives terminal, and
// on tokyo it is ignored, which gives golden.
INSTANTIATE_TEST_SUITE_P(
    Files, MenuSettingsLoad,
    ::testing::Values(
        LoadCase{"no_file", Json(), "manhattan", true, false, true, "normal", "golden", "balanced", "film"},
        LoadCase{"every_key_set",
                 {{"sound", false}, {"share_ctrl", true}, {"camera_shake", false}, {"ai_diff", "hard"},
                  {"map_time_tokyo", "terminal"}, {"art_fx", "lite"}, {"color_preset", "noir"}},
                 "tokyo", false, true, false, "hard", "terminal", "lite", "noir"},
        LoadCase{"values_outside_their_lists",
                 {{"ai_diff", "brutal"}, {"map_time_manhattan", "dawn"}, {"art_fx", 3}, {"color_preset", "sepia"}},
                 "manhattan", true, false, true, "normal", "golden", "balanced", "film"},
        LoadCase{"older_key_on_manhattan", {{"manhattan_time", "night"}}, "manhattan", true, false, true, "normal",
                 "night", "balanced", "film"},
        LoadCase{"older_key_elsewhere", {{"manhattan_time", "night"}}, "tokyo", true, false, true, "normal", "golden",
                 "balanced", "film"},
        LoadCase{"own_key_before_the_older", {{"manhattan_time", "night"}, {"map_time_manhattan", "terminal"}},
                 "manhattan", true, false, true, "normal", "terminal", "balanced", "film"},
        LoadCase{"not_an_object", Json::array({1, 2}), "manhattan", true, false, true, "normal", "golden", "balanced",
                 "film"}),
    [](const ::testing::TestParamInfo<LoadCase>& test) { return test.param.name; });

using MenuSettingsFile = MenuTest;

// Saving merges into the file instead of replacing it, so keys owned by other parts of the game,
// such as vol_music or tutorial_done, must come through unchanged.
TEST_F(MenuSettingsFile, ASaveWritesEveryMenuKeyAndKeepsForeignOnes) {
  ASSERT_TRUE(write_settings({{"map_id", "tokyo"}, {"tutorial_done", true}, {"vol_music", 0.3}, {"ai_diff", "odd"},
                              {"future_key", {{"a", 1}}}}));
  root.choice = "tokyo";
  Menu& m = attach();
  // Set on the copy and not through the button, so only _save_settings can bring it into the file.
  m.share_on = true;
  m._save_settings();
  const Json saved = settings();
  EXPECT_EQ(saved["map_id"], "tokyo");
  EXPECT_EQ(saved["tutorial_done"], true);
  EXPECT_EQ(saved["vol_music"], 0.3);
  EXPECT_EQ(saved["future_key"], Json({{"a", 1}}));
  // The odd value went back as the default.
  EXPECT_EQ(saved["ai_diff"], "normal");
  for (const char* key : {"sound", "share_ctrl", "map_time_tokyo", "art_fx", "color_preset", "camera_shake"}) {
    EXPECT_TRUE(saved.contains(key)) << key;
  }
  EXPECT_FALSE(saved.contains("manhattan_time"));
  EXPECT_EQ(saved["share_ctrl"], true);
}

// A change on manhattan keeps the older key in step with the new one, so both read "night". On
// tokyo only map_time_tokyo changes and the older key stays "golden".
TEST_F(MenuSettingsFile, TheTimeOfDayIsSavedUnderTheMapsOwnKey) {
  for (const std::string map_name : {"tokyo", "manhattan"}) {
    SCOPED_TRACE(map_name);
    ASSERT_TRUE(write_settings({{"manhattan_time", "golden"}}));
    root.choice = map_name;
    Menu& m = attach();
    m._set_manhattan_time("night");
    const Json saved = settings();
    EXPECT_EQ(saved["map_time_" + map_name], "night");
    EXPECT_EQ(saved["manhattan_time"], map_name == "manhattan" ? "night" : "golden");
    // The old menu has to be gone before the next round attaches another to the same UI layer.
    menu->queue_free();
    ui.step();
  }
}

// The flag works once: the start that uses it writes it back as false, so the second menu opens on
// the lobby. The rest of the file must survive that write.
TEST_F(MenuSettingsFile, TheBriefingFlagOpensTheBriefingOnce) {
  ASSERT_TRUE(write_settings({{"open_deploy_after_map", true}, {"map_id", "tokyo"}}));
  EXPECT_EQ(attach().screen(), "deploy");
  EXPECT_EQ(settings()["open_deploy_after_map"], false);
  EXPECT_EQ(settings()["map_id"], "tokyo");
  menu->queue_free();
  ui.step();
  EXPECT_EQ(attach().screen(), "main");
}

// A failed save must not undo the player's choice: the copy keeps "hard" for this menu, while the
// file stays absent and reads as empty.
TEST_F(MenuSettingsFile, AnUnwritableFolderKeepsTheCopies) {
  make_user_dir_unwritable();
  Menu& m = attach();
  m._set_ai_diff("hard");
  EXPECT_EQ(m.ai_diff, "hard");
  EXPECT_TRUE(settings().empty());
}

}  // namespace
}  // namespace quarn
