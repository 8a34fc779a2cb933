/*
 * Checks which map a run starts on and which check option wins when several are given. Each map
 * case packages a set of maps, saves or omits map_id, and then asks a StartOptions built from the
 * arguments for its start map. The fixture points QUARN_DATA_DIR into the temporary user folder
 * for this and restores the old value afterwards.
 */
#include "shell/start_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"

namespace quarn {
namespace {

// A packaged data folder of its own holding only the map files a case names.
class StartMapTest : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    // Copied into a string before setenv, which may invalidate the pointer from getenv. The
    // optional stays empty only if the variable was unset, and TearDown then unsets it again.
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
    // Maps from the previous case would otherwise still count as packaged.
    std::filesystem::remove_all(data_);
    for (const std::string& id : maps) {
      const auto file = id == "legacy" ? data_ / "data/map.json" : data_ / "maps" / id / "map.json";
      ASSERT_TRUE(write_file_atomic(file, "{}").ok);
    }
  }
  std::filesystem::path data_;
  std::optional<std::string> saved_data_;
};

TEST_F(StartMapTest, OptionsThenSettingsThenFirstCityThenLegacy) {
  struct Case {
    std::vector<std::string> packaged;
    const char* setting;  // map_id in the settings, or none
    std::vector<std::string> args;
    const char* expected;
  };
  // With all three maps packaged and tokyo saved, no option gives tokyo, --ruletest gives legacy
  // and --airtest gives manhattan. When nothing is packaged the answer is still legacy.
  const Case cases[] = {
      {{"legacy", "manhattan", "tokyo"}, "tokyo", {}, "tokyo"},
      {{"legacy", "manhattan", "tokyo"}, "tokyo", {"--ruletest"}, "legacy"},
      {{"legacy", "manhattan", "tokyo"}, "tokyo", {"--airtest"}, "manhattan"},
      {{"legacy", "manhattan", "tokyo"}, "tokyo", {"--ruletest", "--airtest"}, "manhattan"},
      {{"legacy", "manhattan"}, nullptr, {"--splashtest", "--simtest"}, "manhattan"},
      {{"manhattan", "tokyo"}, nullptr, {"--ruletest"}, "manhattan"},
      {{"legacy", "tokyo"}, nullptr, {"--menutest"}, "legacy"},
      {{"tokyo", "sanfrancisco"}, "sanfrancisco", {"--soaktest"}, "sanfrancisco"},
      {{"legacy", "tokyo"}, "manhattan", {"--ewtest"}, "tokyo"},  // the chosen map is not packaged
      {{"legacy", "tokyo"}, "../tokyo", {"--supporttest"}, "tokyo"},  // not a map id
      {{"legacy"}, nullptr, {"--airtest"}, "legacy"},
      {{}, "tokyo", {"--simtest"}, "legacy"},
  };
  for (const Case& c : cases) {
    package(c.packaged);
    // The settings file outlives a case, so an earlier map_id would leak into the cases whose
    // setting is null.
    std::filesystem::remove(settings_file_path());
    if (c.setting) {
      ASSERT_TRUE(merge_settings({{"map_id", c.setting}}));
    }
    EXPECT_EQ(StartOptions(c.args).start_map_id(), c.expected)
        << c.expected << " setting " << (c.setting ? c.setting : "-") << " args " << c.args.size();
  }
}

TEST(StartOptionsTest, TheSplashCheckBeatsEveryOtherThenTheTableOrder) {
  EXPECT_EQ(StartOptions({"--ruletest", "--splashtest", "--maptest"}).check_option(), "--splashtest");
  // Argument order does not count: --ruletest is passed last here and still wins.
  EXPECT_EQ(StartOptions({"--menutest", "--airtest", "--ruletest"}).check_option(), "--ruletest");
  EXPECT_EQ(StartOptions({"--simtest", "--menutest"}).check_option(), "--simtest");
  EXPECT_EQ(StartOptions({"--help", "window"}).check_option(), std::nullopt);
}

}  // namespace
}  // namespace quarn
