#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/files.h"
#include "core/temporary_user_dir.h"

namespace quarn {

// Points QUARN_USER_DIR at a fresh temporary folder for each test, so no test touches a player's
// files, and puts the previous value back afterwards.
class TempUserDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_dir_.emplace();
    ASSERT_TRUE(user_dir_->ok());
    dir_ = user_dir_->path();
  }
  void TearDown() override { user_dir_.reset(); }
  // Points the user folder below a regular file, where nothing can be written.
  void make_user_dir_unwritable() {
    const std::filesystem::path blocker = dir_ / "blocker";
    ASSERT_TRUE(write_file_atomic(blocker, "x").ok);
    ::setenv("QUARN_USER_DIR", (blocker / "user").c_str(), 1);
  }
  void restore_user_dir() { ::setenv("QUARN_USER_DIR", dir_.c_str(), 1); }

  std::optional<TemporaryUserDir> user_dir_;
  std::filesystem::path dir_;
};

}  // namespace quarn
