#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "checks/check_run.h"
#include "checks/check_session.h"
#include "checks/rule_check.h"
#include "checks/soak_check.h"
#include "core/files.h"
#include "sim/deck_presets.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"
#include "support/folder_snapshot.h"

namespace quarn {
namespace {

// Whole runs on the packaged older map, their lines captured.
class CheckRunRepeatTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
  }
  static std::string run_once(const char* name, const std::function<void(CheckSession&)>& run) {
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    {
      CheckSession session(name, out);
      EXPECT_TRUE(session.load_map("legacy"));
      run(session);
    }
    std::rewind(out);
    std::string text;
    for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) text += static_cast<char>(ch);
    std::fclose(out);
    return text;
  }
};

// The rule run writes both user files in the course of its checks and puts them back byte for byte, an
// unusable decks file (which a save keeps aside as .bak) and settings the game cannot read included.
TEST_F(CheckRunRepeatTest, RuletestPutsTheUserFilesBackByteForByte) {
  const auto ruletest = [](CheckSession& session) { RuleCheck(session).run(); };
  struct Files {
    const char* name;
    std::string settings;
    std::string decks;  // none when empty
  };
  const Files cases[] = {
      {"the player's settings", "{\"ai_diff\": \"easy\", \"vol_music\": 0.3, \"tutorial_done\": false}\n",
       ""},
      {"unusable files", "{\"ai_diff\":\"hard\",", std::string("decks\0\xff", 7)},
  };
  for (const Files& files : cases) {
    SCOPED_TRACE(files.name);
    std::filesystem::remove_all(decks_file_path());
    ASSERT_TRUE(write_file_atomic(settings_file_path(), files.settings).ok);
    if (!files.decks.empty()) {
      ASSERT_TRUE(write_file_atomic(decks_file_path(), files.decks).ok);
    }
    const auto before = testing_files::folder_snapshot(dir_);
    const std::string lines = run_once("RULETEST", ruletest);
    EXPECT_EQ(testing_files::folder_snapshot(dir_), before);
    EXPECT_NE(lines.find("RULETEST done pass=80 fail=0"), std::string::npos) << lines;
  }
}

TEST_F(CheckRunRepeatTest, RuletestRepeats) {
  const auto ruletest = [](CheckSession& session) { RuleCheck(session).run(); };
  const std::string first = run_once("RULETEST", ruletest);
  EXPECT_EQ(run_once("RULETEST", ruletest), first);
  EXPECT_NE(first.find("RULETEST done pass="), std::string::npos);
}

TEST_F(CheckRunRepeatTest, SoaktestEndsOnNormalDifficultyAndKeepsOtherSettings) {
  ASSERT_TRUE(merge_settings({{"ai_diff", "hard"}, {"vol_music", 0.3}}));
  const std::string lines = run_once("SOAKTEST", run_soaktest);
  const Json after = read_settings();
  EXPECT_EQ(setting_text(after, "ai_diff"), "normal");
  EXPECT_EQ(after.value("vol_music", 0.0), 0.3);
  EXPECT_NE(lines.find("SOAKTEST ru/easy ended="), std::string::npos);
  EXPECT_NE(lines.find("SOAKTEST done runs=4 fails="), std::string::npos);
}

// Where the settings file cannot be written, no battle reaches its difficulty: none is played or passes.
TEST_F(CheckRunRepeatTest, SoaktestPlaysNoBattleAtADifficultyItCouldNotSet) {
  make_user_dir_unwritable();
  const std::string lines = run_once("SOAKTEST", run_soaktest);
  for (const char* battle : {"us/normal", "ru/hard", "us/hard", "ru/easy"}) {
    EXPECT_NE(lines.find(fmt::format("SOAKTEST {} not played", battle)), std::string::npos) << battle;
  }
  EXPECT_EQ(lines.find("ended="), std::string::npos);
  EXPECT_NE(lines.find("SOAKTEST done runs=4 fails=4"), std::string::npos) << lines;
}

}  // namespace
}  // namespace quarn
