/*
 * Checks that battle settings survive bad files, other writers and failed saves. The tests go
 * through the static load and save calls of BattleSettings, while put_file and the shared settings
 * functions play the part of another writer of the same file. TempUserDirTest supplies the user
 * directory that file lives in.
 */
#include "sim/battle_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

class BattleSettingsTest : public TempUserDirTest {
 protected:
  // Writes the text as given, so a test can store broken JSON. A failed ASSERT leaves just this
  // helper, not the calling test.
  void put_file(const std::string& text) { ASSERT_TRUE(write_file_atomic(settings_file_path(), text).ok); }
};

TEST_F(BattleSettingsTest, BrokenOrMissingFileGivesTheDefaults) {
  for (const char* text : {"", "[true, \"hard\"]", "{\"share_ctrl\": tru", "7"}) {
    SCOPED_TRACE(text);
    // An entry with no characters writes nothing and so tests a missing file. It has to precede
    // the others, since a written file stays for later passes.
    if (*text) put_file(text);
    EXPECT_FALSE(BattleSettings::_load_bool_setting("share_ctrl", false));
    EXPECT_EQ(BattleSettings::_load_string_setting("ai_diff", "normal"), "normal");
    EXPECT_TRUE(BattleSettings::_read_settings().is_object());
  }
}

TEST_F(BattleSettingsTest, SavingOneKeyKeepsEveryOtherKey) {
  put_file(R"({"map_id":"tokyo","vol_music":0.3,"share_ctrl":true,"unknown":[1]})");
  ASSERT_TRUE(BattleSettings::_save_string_setting("ai_diff", "hard"));
  ASSERT_TRUE(BattleSettings::_save_bool_setting("tutorial_done", true));
  EXPECT_EQ(BattleSettings::_read_settings(), (Json{{"map_id", "tokyo"},
                                                    {"vol_music", 0.3},
                                                    {"share_ctrl", true},
                                                    {"unknown", {1}},
                                                    {"ai_diff", "hard"},
                                                    {"tutorial_done", true}}));
}

TEST_F(BattleSettingsTest, EveryLoadReadsTheFileAfresh) {
  ASSERT_TRUE(BattleSettings::_save_bool_setting("share_ctrl", true));
  EXPECT_TRUE(BattleSettings::_load_bool_setting("share_ctrl", false));
  put_file(R"({"share_ctrl":false,"ai_diff":"easy"})");  // another writer
  // The default is the opposite of the stored value, so false can come only from the file.
  EXPECT_FALSE(BattleSettings::_load_bool_setting("share_ctrl", true));
  EXPECT_EQ(BattleSettings::_load_string_setting("ai_diff", "normal"), "easy");
}

// The battle and the sound object write the same file in turn; neither loses the other's change.
TEST_F(BattleSettingsTest, ShareToggleSurvivesAVolumeChange) {
  ASSERT_TRUE(BattleSettings::_save_bool_setting("share_ctrl", true));
  // This copy is read after the save above and written back whole, so it already carries
  // share_ctrl.
  Json sound_write = read_settings();
  put_setting(sound_write, SETTING_VOL_MASTER, 0.4);
  ASSERT_TRUE(write_settings(sound_write));
  EXPECT_TRUE(BattleSettings::_load_bool_setting("share_ctrl", false));
  EXPECT_DOUBLE_EQ(read_setting(read_settings(), SETTING_VOL_MASTER), 0.4);
}

TEST_F(BattleSettingsTest, FailedSaveIsDroppedAndReportsFalse) {
  make_user_dir_unwritable();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(BattleSettings::_save_bool_setting("share_ctrl", true));
  ::testing::internal::GetCapturedStderr();
  // The default comes back, which shows that the refused value was not kept anywhere.
  EXPECT_FALSE(BattleSettings::_load_bool_setting("share_ctrl", false));
}

}  // namespace
}  // namespace quarn
