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

TEST_F(CheckRunRepeatTest, RuletestRepeatsAndPutsTheUserFilesBack) {
  const std::string settings = "{\"ai_diff\": \"easy\", \"vol_music\": 0.3, \"tutorial_done\": false}\n";
  ASSERT_TRUE(write_file_atomic(settings_file_path(), settings).ok);
  const auto ruletest = [](CheckSession& session) { RuleCheck(session).run(); };
  const std::string first = run_once("RULETEST", ruletest);
  // The difficulty checks write the kept value back before the settings file is backed up, so the
  // file holds the same settings, not necessarily the same bytes.
  EXPECT_EQ(read_settings(), Json::parse(settings));
  EXPECT_FALSE(std::filesystem::exists(decks_file_path()));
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

}  // namespace
}  // namespace quarn
