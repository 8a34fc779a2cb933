/*
 * Exercises write_file_atomic and read_file on real files, with failing writes, restricted modes,
 * competing threads and killed processes, and checks the message of data_dir_problem. The fixture
 * gives a test a path where nothing exists yet, so a test either lets the writer create the
 * folders or creates them itself. Leftover temporaries show up as extra names beside the target.
 */
#include "core/files.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quarn {
namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs apart, but tests within one process share the path,
    // hence the removal both before and after each.
    dir_ = fs::temp_directory_path() / ("quarn-files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every name in the folder but the target's own.
  std::vector<std::string> others_beside(const fs::path& file) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
      if (e.path() != file) names.push_back(e.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  // Neither dir_ nor sub exists yet, so the first write must create both.
  const fs::path file = dir_ / "sub" / "a.json";
  ASSERT_TRUE(write_file_atomic(file, "first, longer text").ok);
  // This text is shorter than the first, so overwriting in place without truncating would leave a
  // tail of the old text.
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
  // st_mode also holds the file type, so the mask leaves only the permission bits to compare.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(read_file(dir_ / "missing"));
}

TEST_F(FilesTest, FailedWriteIsReported) {
  fs::create_directories(dir_);
  const fs::path blocker = dir_ / "file";
  ASSERT_TRUE(write_file_atomic(blocker, "x").ok);
  // A regular file cannot be a parent folder, so this write fails even for root, whom folder
  // permissions would not stop.
  const Result r = write_file_atomic(blocker / "child.json", "y");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(FilesTest, DataFolderProblemNamesTheFolderAndTheVariable) {
  const char* outside = std::getenv("QUARN_DATA_DIR");
  // The value is copied because the setenv calls below may invalidate what getenv returned; the
  // pointer itself then serves only to tell set from unset.
  const std::string kept = outside ? outside : "";
  ASSERT_TRUE(write_file_atomic(dir_ / "game/data/roster.json", "[]").ok);
  ASSERT_TRUE(write_file_atomic(dir_ / "file", "x").ok);
  struct Case {
    fs::path folder;
    bool usable;
  };
  // Only the folder that contains data/roster.json is usable; the data folder itself, an absent
  // path and a regular file must each give a problem.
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

TEST_F(FilesTest, ThreadsWritingTheSameFileAllSucceed) {
  // With one temporary name per process, two threads once failed a fifth of their writes.
  const fs::path file = dir_ / "shared.json";
  constexpr int kThreads = 4;
  constexpr int kWrites = 100;
  // One counter per thread, so no two threads touch the same element and no lock is needed; the
  // counters are read only after the joins.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        if (!write_file_atomic(file, std::string(4096, static_cast<char>('a' + t))).ok) ++failures[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  const std::string last = *read_file(file);
  // A thread writes 4096 copies of its own letter, so a file mixed from two writers would not
  // equal 4096 copies of its first byte.
  EXPECT_EQ(last, std::string(4096, last[0]));
  EXPECT_TRUE(others_beside(file).empty());
}

TEST_F(FilesTest, OwnerOnlyFileIsNeverMadeFromAnOldTemporary) {
  // A killed writer's 0644 temporary under this process's id once gave an owner-only file mode 0644.
  const fs::path file = dir_ / "token.json";
  fs::create_directories(dir_);
  const fs::path old_style = fs::path(file.string() + ".tmp" + std::to_string(::getpid()));
  ASSERT_TRUE(write_file_atomic(old_style, "stale"));
  ::chmod(old_style.c_str(), 0644);
  ASSERT_TRUE(write_file_atomic(file, "{\"token\":1}", true).ok);
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(*read_file(file), "{\"token\":1}");
}

TEST_F(FilesTest, KilledWritersLeaveTheOldOrTheNewFileAndTheNextWriteClearsTheirTemporaries) {
  const fs::path file = dir_ / "decks.json";
  // At 1 MiB a write takes long enough for kills to land inside it, and the single repeated letter
  // makes a torn or mixed file differ from both versions.
  const std::string versions[] = {std::string(1 << 20, 'a'), std::string(1 << 20, 'b')};
  ASSERT_TRUE(write_file_atomic(file, "first").ok);
  int rounds_leaving_a_temporary = 0;
  for (int round = 0; round < 30; ++round) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // The child never leaves this loop, so it cannot return into the test runner; only the kill
      // ends it.
      for (int i = 0;; ++i) (void)write_file_atomic(file, versions[i % 2]);
    }
    // The delay is 2 + (round % 7) * 3, from 2 to 20 ms (round 9 waits 8), so kills land at
    // different points of a write.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + round % 7 * 3));
    ::kill(writer, SIGKILL);
    int status = 0;
    // The writer must be reaped before the folder is examined, since until then it could still be
    // changing it.
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    const std::string now = *read_file(file);
    EXPECT_TRUE(now == "first" || now == versions[0] || now == versions[1]) << "round " << round << ": " << now.size();
    if (!others_beside(file).empty()) ++rounds_leaving_a_temporary;
    // Each writer clears what the killed ones left before it, so at most one is ever lying about.
    EXPECT_LE(others_beside(file).size(), 1u) << "round " << round;
  }
  EXPECT_GT(rounds_leaving_a_temporary, 0) << "no kill landed mid-write; the test proved nothing";
  ASSERT_TRUE(write_file_atomic(file, "last").ok);
  EXPECT_EQ(*read_file(file), "last");
  EXPECT_TRUE(others_beside(file).empty());
}

}  // namespace
}  // namespace quarn
