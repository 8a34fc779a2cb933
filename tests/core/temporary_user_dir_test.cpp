/*
 * Follows one TemporaryUserDir from construction to destruction, once with QUARN_USER_DIR unset
 * and once with it set. The variable belongs to the whole process, so the test notes its value
 * first and puts it back last.
 */
#include "core/temporary_user_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/files.h"

namespace quarn {
namespace {
namespace fs = std::filesystem;

// Returns a copy, as a later setenv may invalidate getenv's pointer, and keeps an unset variable
// distinct from an empty one.
std::optional<std::string> user_dir_variable() {
  const char* value = std::getenv("QUARN_USER_DIR");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Whatever QUARN_USER_DIR held before, the folder is private while in use and gone, with what was
// written into it, afterwards; QUARN_USER_DIR is back as it was.
TEST(TemporaryUserDirTest, UsedWhileAliveThenRemovedWithItsFiles) {
  const std::optional<std::string> outside = user_dir_variable();
  for (const std::optional<std::string>& before :
       {std::optional<std::string>(), std::optional<std::string>("/x/given")}) {
    SCOPED_TRACE(before.value_or("unset"));
    if (before) {
      ::setenv("QUARN_USER_DIR", before->c_str(), 1);
    } else {
      ::unsetenv("QUARN_USER_DIR");
    }
    // Declared outside the inner block so the path outlives the folder object, whose destructor
    // must run before the checks below it.
    fs::path used;
    {
      const TemporaryUserDir folder;
      ASSERT_TRUE(folder.ok());
      used = folder.path();
      EXPECT_EQ(user_dir(), used);
      EXPECT_NE(used, fs::path("/x/given"));
      struct stat info {};
      ASSERT_EQ(::stat(used.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0700u);
      // A file in a subfolder means that removal has to be recursive.
      ASSERT_TRUE(write_file_atomic(user_path("sub/settings.json"), "{}").ok);
    }
    EXPECT_FALSE(fs::exists(used));
    EXPECT_EQ(user_dir_variable(), before);
  }
  if (outside) {
    ::setenv("QUARN_USER_DIR", outside->c_str(), 1);
  } else {
    ::unsetenv("QUARN_USER_DIR");
  }
}

}  // namespace
}  // namespace quarn
