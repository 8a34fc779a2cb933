/*
 * Each test sets up files in a scratch folder, constructs a UserFileBackup over their paths,
 * changes them and calls restore(). The state put back is the one at construction, so files must
 * be prepared before that point and altered after it. restore() returns true when every listed
 * path is back as it was, and false when an entry could not be handled.
 */
#include "checks/user_file_backup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files.h"

namespace quarn {
namespace {

class UserFileBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this suite running as parallel processes do
    // not delete each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("quarn_backup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(UserFileBackupTest, RestoresTheOldBytes) {
  const auto file = folder_ / "settings.json";
  // The explicit length of 10 (seven bytes of JSON, a newline, a zero byte and an x) keeps what
  // follows the zero, so a backup that treated the content as a C string would fail.
  ASSERT_TRUE(write_file_atomic(file, std::string("{\"a\":1}\n\0x", 10)).ok);
  const UserFileBackup backup({file});
  ASSERT_TRUE(write_file_atomic(file, "changed").ok);
  ASSERT_TRUE(backup.restore());
  EXPECT_EQ(read_file(file), std::string("{\"a\":1}\n\0x", 10));
}

TEST_F(UserFileBackupTest, DeletesAFileThatDidNotExist) {
  const auto file = folder_ / "decks.json";
  const UserFileBackup backup({file});
  ASSERT_TRUE(write_file_atomic(file, "new").ok);
  ASSERT_TRUE(backup.restore());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(backup.restore());  // still absent: nothing to do
}

TEST_F(UserFileBackupTest, LeavesAnUnreadableEntryInPlace) {
  const auto entry = folder_ / "settings.json";
  std::filesystem::create_directories(entry);  // exists but cannot be read as a file
  const UserFileBackup backup({entry});
  EXPECT_FALSE(backup.restore());
  EXPECT_TRUE(std::filesystem::exists(entry));
}

TEST_F(UserFileBackupTest, PutsBackEveryFileItKept) {
  const auto kept = folder_ / "decks.json";
  const auto made = folder_ / "decks.json.bak";  // written by the change, absent before
  const auto unreadable = folder_ / "settings.json";
  ASSERT_TRUE(write_file_atomic(kept, "old").ok);
  std::filesystem::create_directories(unreadable);
  // The unreadable entry is listed first, so a restore that stopped at its first failure would
  // leave the other two paths changed.
  const UserFileBackup backup({unreadable, kept, made});
  ASSERT_TRUE(write_file_atomic(kept, "new").ok);
  ASSERT_TRUE(write_file_atomic(made, "copy").ok);
  EXPECT_FALSE(backup.restore());  // the unreadable entry fails, the others are still put back
  EXPECT_EQ(read_file(kept), "old");
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_TRUE(std::filesystem::is_directory(unreadable));
}

}  // namespace
}  // namespace quarn
