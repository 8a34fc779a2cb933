#include "core/files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace quarn {
namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quarn-files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  const fs::path file = dir_ / "sub" / "a.json";
  ASSERT_TRUE(write_file_atomic(file, "first, longer text").ok);
  ASSERT_TRUE(write_file_atomic(file, "second").ok);
  EXPECT_EQ(*read_file(file), "second");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, OwnerOnlyModeAndMissingFile) {
  const fs::path file = dir_ / "token.json";
  ASSERT_TRUE(write_file_atomic(file, "{}", true).ok);
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(read_file(dir_ / "missing"));
}

TEST_F(FilesTest, FailedWriteIsReported) {
  fs::create_directories(dir_);
  const fs::path blocker = dir_ / "file";
  ASSERT_TRUE(write_file_atomic(blocker, "x").ok);
  const Result r = write_file_atomic(blocker / "child.json", "y");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace quarn
