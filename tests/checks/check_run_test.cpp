#include "checks/check_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/check_session.h"
#include "core/files.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

TEST(CheckRunTableTest, OptionsTakePrecedenceInTableOrder) {
  const auto runs = check_runs();
  ASSERT_FALSE(runs.empty());
  std::vector<std::string> all;
  for (const CheckRun& run : runs) all.emplace(all.begin(), run.option);  // given in reverse order
  EXPECT_EQ(find_check_run(all), &runs.front());
  EXPECT_EQ(find_check_run({"--help", std::string(runs.back().option)}), &runs.back());
  EXPECT_EQ(find_check_run({"--window", "ruletest"}), nullptr);
}

// Runs on the packaged data with a stand-in run that writes the settings file.
class ExecuteCheckRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(data_path("data/map.json"))) GTEST_SKIP() << "packaged data not assembled";
    for (const char* name : {"QUARN_USER_DIR", "HOME", "XDG_DATA_HOME"}) {
      if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-test-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    ::unsetenv("QUARN_USER_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home_.c_str(), 1);
    seen_user_dir().clear();
  }
  void TearDown() override {
    for (const char* name : {"QUARN_USER_DIR", "HOME", "XDG_DATA_HOME"}) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }
  static std::filesystem::path& seen_user_dir() {
    static std::filesystem::path folder;
    return folder;
  }
  static void writing_run(CheckSession& session) {
    seen_user_dir() = user_dir();
    merge_settings({{"ai_diff", "hard"}});
    session.printer.check("one", true);
    session.printer.check("two", true);
  }
  std::filesystem::path home_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ExecuteCheckRunTest, WorksInATemporaryFolderThatIsRemovedAfterwards) {
  const CheckRun run{"--fake", "FAKE", 2, writing_run};
  EXPECT_EQ(execute_check_run(run, "legacy"), 0);
  ASSERT_FALSE(seen_user_dir().empty());
  EXPECT_NE(seen_user_dir(), home_ / ".local/share/quarn");
  EXPECT_FALSE(std::filesystem::exists(seen_user_dir()));
  EXPECT_FALSE(std::filesystem::exists(home_ / ".local/share/quarn"));
}

TEST_F(ExecuteCheckRunTest, GivenFolderIsUsedAndKept) {
  const std::filesystem::path given = home_ / "given";
  ::setenv("QUARN_USER_DIR", given.c_str(), 1);
  const CheckRun run{"--fake", "FAKE", 3, writing_run};
  EXPECT_EQ(execute_check_run(run, "legacy"), 1);  // one check short
  EXPECT_EQ(seen_user_dir(), given);
  EXPECT_TRUE(std::filesystem::exists(given / SETTINGS_PATH));
}

}  // namespace
}  // namespace quarn
