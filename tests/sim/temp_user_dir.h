#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/files.h"

namespace quarn {

// Points QUARN_USER_DIR at a fresh temporary folder for each test, so no test touches a player's
// files, and puts the previous value back afterwards.
class TempUserDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("QUARN_USER_DIR")) saved_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-test-user-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::setenv("QUARN_USER_DIR", pattern.c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      ::setenv("QUARN_USER_DIR", saved_->c_str(), 1);
    else
      ::unsetenv("QUARN_USER_DIR");
    std::filesystem::remove_all(dir_);
  }
  // Points the user folder below a regular file, where nothing can be written.
  void make_user_dir_unwritable() {
    const std::filesystem::path blocker = dir_ / "blocker";
    ASSERT_TRUE(write_file_atomic(blocker, "x").ok);
    ::setenv("QUARN_USER_DIR", (blocker / "user").c_str(), 1);
  }
  void restore_user_dir() { ::setenv("QUARN_USER_DIR", dir_.c_str(), 1); }

  std::filesystem::path dir_;
  std::optional<std::string> saved_;
};

}  // namespace quarn
