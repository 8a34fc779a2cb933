/*
 * Exercises the lookup of check runs by option and the way execute_check_run shields the user's
 * files. The fixture points HOME at a fresh folder and the map data at the test fixtures, then
 * hands execute_check_run small fake runs that write into whatever user folder they are given.
 * Those runs note the folder and the difficulty they saw in function-local statics, which the
 * tests read once the run is over. Folder snapshots taken before and after show whether a given
 * folder was touched.
 */
#include "checks/check_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks/check_session.h"
#include "core/files.h"
#include "sim/deck_presets.h"
#include "sim/settings_file.h"
#include "sim/temp_user_dir.h"
#include "support/folder_snapshot.h"

namespace quarn {
namespace {

TEST(CheckRunTableTest, OptionsTakePrecedenceInTableOrder) {
  const auto runs = check_runs();
  ASSERT_FALSE(runs.empty());
  std::vector<std::string> all;
  for (const CheckRun& run : runs) all.emplace(all.begin(), run.option);  // given in reverse order
  // The result is compared by address: the lookup hands back a pointer to the table's own entry.
  // Although the first option comes last in the arguments, it wins.
  EXPECT_EQ(find_check_run(all), &runs.front());
  EXPECT_EQ(find_check_run({"--help", std::string(runs.back().option)}), &runs.back());
  EXPECT_EQ(find_check_run({"--window", "ruletest"}), nullptr);
}

// Stand-in runs that read and write the user files, on a tiny older map.
class ExecuteCheckRunTest : public ::testing::Test {
 protected:
  // Each variable the tests set or clear has to be listed here, or its change would leak into
  // later tests in the same process.
  static constexpr std::array kVariables = {"QUARN_USER_DIR", "HOME", "XDG_DATA_HOME", "QUARN_DATA_DIR"};
  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
    }
    // mkdtemp writes the chosen name over the X's in place, so it needs a mutable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-test-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    ::unsetenv("QUARN_USER_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("QUARN_DATA_DIR", (std::filesystem::path(QUARN_TEST_FIXTURES) / "maps").c_str(), 1);
    seen_user_dir().clear();
  }
  void TearDown() override {
    // Clearing all of them first leaves a variable that was unset before the test unset again;
    // saved_ holds only those that had a value.
    for (const char* name : kVariables) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    // home_ stays empty when mkdtemp failed, since the assertion leaves SetUp before it is
    // assigned.
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }
  // Runs are passed as plain function pointers and cannot capture the fixture, so what they saw
  // goes through statics. These outlive a test, hence the clear in SetUp.
  static std::filesystem::path& seen_user_dir() {
    static std::filesystem::path folder;
    return folder;
  }
  static std::string& seen_ai_diff() {
    static std::string value;
    return value;
  }
  // Reads what a battle would read, then writes the settings file, a decks preset (a save keeps an
  // unusable decks file aside as .bak) and a file of its own, and passes two checks.
  static void writing_run(CheckSession& session) {
    seen_user_dir() = user_dir();
    // Has to be read before the merge below, which would replace the value with "easy".
    seen_ai_diff() = read_setting(read_settings(), SETTING_AI_DIFF);
    merge_settings({{"ai_diff", "easy"}});
    set_active_preset("us", 2);
    write_file_atomic(user_path("scratch.json"), "{}");
    session.printer.check("one", true);
    session.printer.check("two", true);
  }
  // Throws only after all the writes and both passing checks, so the exception alone accounts for
  // a failing status.
  static void stopping_run(CheckSession& session) {
    writing_run(session);
    throw std::runtime_error("stopped half-way");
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

// A given folder is read but left byte for byte as it was, whatever it holds and however the run ends.
TEST_F(ExecuteCheckRunTest, GivenFolderIsReadAndLeftAsItWas) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    void (*make)(const fs::path& folder);  // none: the folder is missing
    void (*run)(CheckSession&);
    int status;
    const char* ai_diff_seen;
  };
  const auto player_settings = [](const fs::path& folder) {
    ASSERT_TRUE(write_file_atomic(folder / SETTINGS_PATH, "{\"ai_diff\": \"hard\", \"sound\": false}\n").ok);
  };
  const Case cases[] = {
      {"the player's settings", player_settings, writing_run, 0, "hard"},
      {"the player's settings, run stops half-way", player_settings, stopping_run, 1, "hard"},
      {"unusable files",
       [](const fs::path& folder) {
         ASSERT_TRUE(write_file_atomic(folder / SETTINGS_PATH, "{\"ai_diff\":\"hard\",").ok);
         // The length is given because the text holds a zero byte: without it the string would end
         // after the 5 letters, not at 7 bytes.
         ASSERT_TRUE(write_file_atomic(folder / SAVE_PATH, std::string("decks\0\xff", 7)).ok);
       },
       writing_run, 0, "normal"},
      {"a folder in place of the settings file",
       [](const fs::path& folder) { fs::create_directories(folder / SETTINGS_PATH); }, writing_run, 0,
       "normal"},
      {"a read-only folder",
       [](const fs::path& folder) {
         ASSERT_TRUE(write_file_atomic(folder / SETTINGS_PATH, "{\"ai_diff\":\"hard\"}").ok);
         // Without the write bit, the files inside can be read but none can be added, replaced or
         // removed.
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       },
       writing_run, 0, "hard"},
      {"a missing folder", nullptr, writing_run, 0, "normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path given = home_ / "given";
    if (c.make) {
      fs::create_directories(given);
      c.make(given);
    }
    const auto before = testing_files::folder_snapshot(given);
    ::setenv("QUARN_USER_DIR", given.c_str(), 1);
    // Both checks pass in each case and 2 are expected, so a status of 1 can come only from the
    // throw.
    EXPECT_EQ(execute_check_run({"--fake", "FAKE", 2, c.run}, "legacy"), c.status);
    EXPECT_EQ(testing_files::folder_snapshot(given), before);
    EXPECT_EQ(std::getenv("QUARN_USER_DIR"), given.string());
    EXPECT_EQ(seen_ai_diff(), c.ai_diff_seen);
    EXPECT_NE(seen_user_dir(), given);
    EXPECT_FALSE(fs::exists(seen_user_dir()));
    std::error_code ignored;
    // The read-only case must get its write permission back before its contents can be deleted.
    // The error code absorbs the failure where the folder is missing.
    fs::permissions(given, fs::perms::owner_all, ignored);
    fs::remove_all(given);
  }
}

}  // namespace
}  // namespace quarn
