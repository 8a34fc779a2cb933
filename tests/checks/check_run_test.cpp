#include "checks/check_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_session.h"
#include "core/files.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

// A packaged data folder of its own holding only the map files a case names.
class CheckMapTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    if (const char* old = std::getenv("QUARN_DATA_DIR")) saved_data_ = old;
    data_ = dir_ / "data-root";
    ::setenv("QUARN_DATA_DIR", data_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_data_)
      ::setenv("QUARN_DATA_DIR", saved_data_->c_str(), 1);
    else
      ::unsetenv("QUARN_DATA_DIR");
    TempUserDirTest::TearDown();
  }
  void package(const std::vector<std::string>& maps) {
    std::filesystem::remove_all(data_);
    for (const std::string& id : maps) {
      const auto file = id == "legacy" ? data_ / "data/map.json" : data_ / "maps" / id / "map.json";
      ASSERT_TRUE(write_file_atomic(file, "{}").ok);
    }
  }
  std::filesystem::path data_;
  std::optional<std::string> saved_data_;
};

TEST_F(CheckMapTest, PreferredMapThenSettingsThenFirstCityThenLegacy) {
  struct Case {
    std::vector<std::string> packaged;
    const char* setting;  // map_id in the settings, or none
    CheckMap map;
    const char* expected;
  };
  const Case cases[] = {
      {{"legacy", "manhattan", "tokyo"}, "tokyo", CheckMap::legacy, "legacy"},
      {{"legacy", "manhattan", "tokyo"}, "tokyo", CheckMap::manhattan, "manhattan"},
      {{"manhattan", "tokyo"}, nullptr, CheckMap::legacy, "manhattan"},
      {{"tokyo", "sanfrancisco"}, "sanfrancisco", CheckMap::legacy, "sanfrancisco"},
      {{"legacy", "tokyo"}, "manhattan", CheckMap::manhattan, "tokyo"},  // the chosen map is not packaged
      {{"legacy", "tokyo"}, "../tokyo", CheckMap::manhattan, "tokyo"},   // not a map id
      {{"legacy"}, nullptr, CheckMap::manhattan, "legacy"},
      {{}, "tokyo", CheckMap::legacy, "legacy"},
  };
  for (const Case& c : cases) {
    package(c.packaged);
    std::filesystem::remove(settings_file_path());
    if (c.setting) {
      ASSERT_TRUE(merge_settings({{"map_id", c.setting}}));
    }
    EXPECT_EQ(check_map_id(c.map), c.expected) << c.expected << " setting " << (c.setting ? c.setting : "-");
  }
}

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
  const CheckRun run{"--fake", "FAKE", 2, CheckMap::legacy, writing_run};
  EXPECT_EQ(execute_check_run(run), 0);
  ASSERT_FALSE(seen_user_dir().empty());
  EXPECT_NE(seen_user_dir(), home_ / ".local/share/quarn");
  EXPECT_FALSE(std::filesystem::exists(seen_user_dir()));
  EXPECT_FALSE(std::filesystem::exists(home_ / ".local/share/quarn"));
}

TEST_F(ExecuteCheckRunTest, GivenFolderIsUsedAndKept) {
  const std::filesystem::path given = home_ / "given";
  ::setenv("QUARN_USER_DIR", given.c_str(), 1);
  const CheckRun run{"--fake", "FAKE", 3, CheckMap::legacy, writing_run};
  EXPECT_EQ(execute_check_run(run), 1);  // one check short
  EXPECT_EQ(seen_user_dir(), given);
  EXPECT_TRUE(std::filesystem::exists(given / SETTINGS_PATH));
}

}  // namespace
}  // namespace quarn
