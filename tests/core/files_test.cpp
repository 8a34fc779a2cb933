#include "core/files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST_F(FilesTest, DataFolderProblemNamesTheFolderAndTheVariable) {
  const char* outside = std::getenv("QUARN_DATA_DIR");
  const std::string kept = outside ? outside : "";
  ASSERT_TRUE(write_file_atomic(dir_ / "game/data/roster.json", "[]").ok);
  ASSERT_TRUE(write_file_atomic(dir_ / "file", "x").ok);
  struct Case {
    fs::path folder;
    bool usable;
  };
  for (const Case& c : {Case{dir_ / "game", true}, Case{dir_ / "game/data", false},
                        Case{dir_ / "missing", false}, Case{dir_ / "file", false}}) {
    ::setenv("QUARN_DATA_DIR", c.folder.c_str(), 1);
    const auto problem = data_dir_problem();
    EXPECT_EQ(problem.has_value(), !c.usable) << c.folder;
    if (!problem) continue;
    EXPECT_NE(problem->find(c.folder.string()), std::string::npos) << *problem;
    EXPECT_NE(problem->find("QUARN_DATA_DIR"), std::string::npos) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
  }
  if (outside) {
    ::setenv("QUARN_DATA_DIR", kept.c_str(), 1);
  } else {
    ::unsetenv("QUARN_DATA_DIR");
  }
}

}  // namespace
}  // namespace quarn
