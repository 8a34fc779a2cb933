/*
 * Makes the folder with mkdtemp and changes QUARN_USER_DIR only once that worked, so an empty
 * path_ tells the destructor there is nothing to undo.
 */
#include "core/temporary_user_dir.h"

#include <cstdlib>
#include <system_error>

namespace quarn {

TemporaryUserDir::TemporaryUserDir() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "quarn-user-XXXXXX").string();
  if (error || ::mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  if (const char* previous = std::getenv("QUARN_USER_DIR")) previous_ = previous;
  ::setenv("QUARN_USER_DIR", path_.c_str(), 1);
}

TemporaryUserDir::~TemporaryUserDir() {
  if (!ok()) return;
  if (previous_) {
    ::setenv("QUARN_USER_DIR", previous_->c_str(), 1);
  } else {
    ::unsetenv("QUARN_USER_DIR");
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace quarn
