/*
 * Runs the settings readers and writers against a real file in a temporary user folder. Most tests
 * follow one path: a JSON object comes from file text or is built in memory, the typed readers
 * turn its keys into values or defaults, and the put functions change it before merge_settings or
 * write_settings stores it. Written files are parsed again and compared as whole objects, so a
 * lost or extra key shows too. The last two tests make writes fail, through the folder and through
 * a file size limit, and capture stderr around the failure.
 */
#include "sim/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

class SettingsFileTest : public TempUserDirTest {
 protected:
  // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
  void put_file(const std::string& text) { ASSERT_TRUE(write_file_atomic(settings_file_path(), text).ok); }
  // Bypasses read_settings, so a test sees what is stored and not the reader's fallback. A missing
  // or unparseable file gives a null value, which equals no expected object.
  Json file_json() { return parse_json(read_file(settings_file_path()).value_or("")).value_or(Json()); }
};

TEST_F(SettingsFileTest, FileLivesInTheUserFolder) {
  EXPECT_EQ(settings_file_path(), dir_ / "tolmeth_quarn_settings.json");
}

// Whatever the file holds, a reader gets an object and every key its default unless a valid value is
// stored.
TEST_F(SettingsFileTest, UnusableFilesReadAsEmptyAndGiveDefaults) {
  // The entry without a file has to stay first: nothing removes the file between rounds, so later
  // in the list it would read the text of the entry before it.
  const std::vector<std::optional<std::string>> contents = {
      std::nullopt,
      "",
      "[1, 2]",
      "\"text\"",
      "42",
      "{\"map_id\": ",
      "null",
      // left by the reflection capture tool: no map_selected
      R"({"map_id":"tokyo","sound":false,"share_ctrl":false,"ai_diff":"normal","map_time_tokyo":"night","art_fx":"full"})",
  };
  for (const auto& text : contents) {
    SCOPED_TRACE(text.value_or("<no file>"));
    if (text) put_file(*text);
    const Json settings = read_settings();
    ASSERT_TRUE(settings.is_object());
    EXPECT_FALSE(read_setting(settings, SETTING_MAP_SELECTED));
    EXPECT_TRUE(read_setting(settings, SETTING_CAMERA_SHAKE));
    EXPECT_EQ(read_setting(settings, SETTING_AI_DIFF), "normal");
    EXPECT_EQ(read_setting(settings, SETTING_COLOR_PRESET), "film");
    EXPECT_FALSE(read_setting(settings, SETTING_TUTORIAL_DONE));
    EXPECT_FALSE(read_setting(settings, SETTING_OPEN_DEPLOY_AFTER_MAP));
    EXPECT_DOUBLE_EQ(read_setting(settings, SETTING_VOL_MASTER), 0.85);
    EXPECT_DOUBLE_EQ(read_setting(settings, SETTING_VOL_MUSIC), 0.65);
    EXPECT_DOUBLE_EQ(read_setting(settings, SETTING_VOL_SFX), 0.95);
    EXPECT_DOUBLE_EQ(read_setting(settings, SETTING_VOL_AMBIENCE), 0.55);
  }
}

// The keys map_id, sound, art_fx and map_time_tokyo are checked here because the last file of the
// list above stores other values for them than their defaults.
TEST_F(SettingsFileTest, FullDefaultsOfAnEmptyFile) {
  const Json settings = read_settings();
  EXPECT_EQ(read_setting(settings, SETTING_MAP_ID), "manhattan");
  EXPECT_TRUE(read_setting(settings, SETTING_SOUND));
  EXPECT_FALSE(read_setting(settings, SETTING_SHARE_CTRL));
  EXPECT_EQ(read_setting(settings, SETTING_ART_FX), "balanced");
  EXPECT_EQ(read_map_time(settings, "tokyo"), "golden");
  // The result is an optional, so this checks that it is empty. A stored false would be a present
  // value and fail here, while read_setting above already turned the absent key into true.
  EXPECT_FALSE(setting_bool(settings, "sound"));  // the sound object acts only on a present key
}

TEST_F(SettingsFileTest, ChoicesOutsideTheirValuesReadAsTheDefault) {
  struct Case {
    ChoiceSetting setting;
    Json stored;
    std::string expected;
  };
  // Values must match exactly: "Hard" differs from "hard" only in case and still reads as
  // "normal", and the number 2 is not taken as a position in the list of choices. A map id is held
  // to known names in the same way, so path text never comes back as an id.
  const std::vector<Case> cases = {
      {SETTING_AI_DIFF, "hard", "hard"},
      {SETTING_AI_DIFF, "insane", "normal"},
      {SETTING_AI_DIFF, 2, "normal"},
      {SETTING_AI_DIFF, "Hard", "normal"},
      {SETTING_ART_FX, "lite", "lite"},
      {SETTING_ART_FX, "ultra", "balanced"},
      {SETTING_COLOR_PRESET, "noir", "noir"},
      {SETTING_COLOR_PRESET, "sepia", "film"},
      {SETTING_COLOR_PRESET, Json::array(), "film"},
      {SETTING_MAP_ID, "sanfrancisco", "sanfrancisco"},
      {SETTING_MAP_ID, "../../etc", "manhattan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting.key) + " = " + c.stored.dump());
    Json settings = Json::object();
    settings[std::string(c.setting.key)] = c.stored;
    EXPECT_EQ(read_setting(settings, c.setting), c.expected);
  }
}

TEST_F(SettingsFileTest, ValuesAreConvertedOnRead) {
  struct Case {
    Json stored;
    std::optional<bool> as_bool;
    std::optional<std::string> as_text;
  };
  // Numbers convert both ways, so 1 reads as true and as "1". Text never becomes a bool, not even
  // "yes", and null or an object gives nothing from either reader, just like an absent key.
  const std::vector<Case> cases = {
      {true, true, "true"},
      {false, false, "false"},
      {1, true, "1"},
      {0, false, "0"},
      {"yes", std::nullopt, "yes"},
      {nullptr, std::nullopt, std::nullopt},
      {Json::object(), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    const Json settings = {{"k", c.stored}};
    EXPECT_EQ(setting_bool(settings, "k"), c.as_bool);
    EXPECT_EQ(setting_text(settings, "k"), c.as_text);
  }
}

TEST_F(SettingsFileTest, VolumesAreClampedOnReadAndWrite) {
  struct Case {
    Json stored;
    double read;
  };
  // Out of range and wrong type are handled differently: 1.7 is a number and is clamped to 1.0,
  // but the text "0.3" is no number and gives the default 0.85. A stored 0 is a valid silent
  // volume, not a missing one.
  const std::vector<Case> cases = {{0.4, 0.4}, {1.7, 1.0},    {-0.3, 0.0},
                                   {0, 0.0},   {"0.3", 0.85}, {nullptr, 0.85}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    const Json settings = {{"vol_master", c.stored}};
    EXPECT_DOUBLE_EQ(read_setting(settings, SETTING_VOL_MASTER), c.read);
  }
  Json settings = Json::object();
  put_setting(settings, SETTING_VOL_MUSIC, 1.7);
  put_setting(settings, SETTING_VOL_SFX, -2.0);
  // NaN compares false with both bounds, so clamping alone could let it through, and JSON has no
  // way to write it. The writer stores the key's default, 0.55, instead.
  put_setting(settings, SETTING_VOL_AMBIENCE, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(settings, (Json{{"vol_music", 1.0}, {"vol_sfx", 0.0}, {"vol_ambience", 0.55}}));
}

TEST_F(SettingsFileTest, TimeOfDayFallsBackToTheOlderManhattanKey) {
  struct Case {
    const char* file;
    const char* map_id;
    const char* expected;
  };
  // The map's own key decides first, then manhattan_time for manhattan alone, then "golden". With
  // "dawn" under the map's own key the search ends there and gives "golden", although the older
  // key holds a usable "night". The older key's value is checked as well, so "dusk" is refused.
  const std::vector<Case> cases = {
      {R"({"manhattan_time":"night"})", "manhattan", "night"},
      {R"({"manhattan_time":"night"})", "tokyo", "golden"},
      {R"({"manhattan_time":"night","map_time_manhattan":"golden"})", "manhattan", "golden"},
      // a present but unknown value is not replaced by the older key
      {R"({"manhattan_time":"night","map_time_manhattan":"dawn"})", "manhattan", "golden"},
      {R"({"manhattan_time":"dusk"})", "manhattan", "golden"},
      {R"({"map_time_tokyo":"terminal"})", "tokyo", "terminal"},
      {R"({"map_time_tokyo":"terminal"})", "sanfrancisco", "golden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " on " + c.map_id);
    // The parse result is dereferenced unchecked, so the file texts in the table must be valid
    // JSON.
    EXPECT_EQ(read_map_time(*parse_json(c.file), c.map_id), c.expected);
  }
}

TEST_F(SettingsFileTest, TimeOfDayWritesTheOlderKeyOnlyOnManhattan) {
  Json settings = {{"manhattan_time", "night"}};
  put_map_time(settings, "tokyo", "terminal");
  EXPECT_EQ(settings, (Json{{"manhattan_time", "night"}, {"map_time_tokyo", "terminal"}}));
  // On manhattan both keys get the new value; otherwise a reader of the older key alone would
  // still see "night".
  put_map_time(settings, "manhattan", "golden");
  EXPECT_EQ(settings["map_time_manhattan"], "golden");
  EXPECT_EQ(settings["manhattan_time"], "golden");
}

TEST_F(SettingsFileTest, WritersKeepEachOthersKeys) {
  // No setting is called future_key; it stands for a key that a writer doesn't know and must carry
  // through with its nested value intact.
  put_file(R"({"map_id":"tokyo","future_key":{"nested":[1,2]},"vol_master":0.2})");
  ASSERT_TRUE(merge_settings({{"share_ctrl", true}}));
  // The second writer takes the other route, changing a full copy and storing it whole. It reads
  // after the merge, so its copy already holds share_ctrl.
  Json volumes = read_settings();
  put_setting(volumes, SETTING_VOL_MUSIC, 0.3);
  ASSERT_TRUE(write_settings(volumes));
  EXPECT_EQ(file_json(), (Json{{"map_id", "tokyo"},
                               {"future_key", {{"nested", {1, 2}}}},
                               {"vol_master", 0.2},
                               {"share_ctrl", true},
                               {"vol_music", 0.3}}));
}

TEST_F(SettingsFileTest, FirstWriteCreatesTheFileAndReplacesABrokenOne) {
  // Here the empty string means no file at all, not an empty file as in the first list. The file
  // written by the previous round must be removed for that case to hold wherever it stands.
  for (const char* before : {"", "[\"old\"]", "{broken"}) {
    SCOPED_TRACE(before);
    if (*before)
      put_file(before);
    else
      std::filesystem::remove(settings_file_path());
    ASSERT_TRUE(merge_settings({{"map_id", "tokyo"}, {"map_selected", true}}));
    EXPECT_EQ(file_json(), (Json{{"map_id", "tokyo"}, {"map_selected", true}}));
  }
}

TEST_F(SettingsFileTest, FailedWriteIsReportedOncePerRunOfFailures) {
  ASSERT_TRUE(merge_settings(Json::object()));  // no failure pending from earlier writes
  make_user_dir_unwritable();
  ::testing::internal::CaptureStderr();
  // Two failures in a row must print one line between them. Counting newlines leaves the wording
  // of the message free.
  EXPECT_FALSE(merge_settings({{"vol_master", 0.1}}));
  EXPECT_FALSE(merge_settings({{"vol_master", 0.2}}));
  const std::string first_run = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(first_run.begin(), first_run.end(), '\n'), 1) << first_run;
  // The settings path follows QUARN_USER_DIR, so this looks below the blocker and not at the
  // folder the first merge wrote to.
  EXPECT_FALSE(std::filesystem::exists(settings_file_path()));

  restore_user_dir();
  // A successful write ends the run of failures; without it the next failure would stay silent.
  ASSERT_TRUE(merge_settings({{"vol_master", 0.3}}));
  make_user_dir_unwritable();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(merge_settings({{"vol_master", 0.4}}));
  const std::string second_run = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(second_run.begin(), second_run.end(), '\n'), 1) << second_run;
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileWhole) {
  // The 8192 characters of the note push the merged file past the 4096 byte limit set below; the
  // other keys alone would fit and the write would succeed.
  const Json old{{"ai_diff", "hard"}, {"sound", false}, {"note", std::string(8192, 'x')}};
  ASSERT_TRUE(write_settings(old));
  // While files may grow to 4 KiB only, the next write fails part way through its temporary.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard limit
  // again.
  small.rlim_cur = 4096;
  // By default SIGXFSZ kills the process. Once it is ignored, the write that crosses the limit
  // returns an error that the code can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for every file this process writes, so the result is kept and checked only
  // after the old limit is back.
  const bool merged = merge_settings({{"ai_diff", "easy"}});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
  EXPECT_FALSE(merged);
  EXPECT_EQ(file_json(), old);
}

}  // namespace
}  // namespace quarn
