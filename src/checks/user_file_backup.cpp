/*
 * Takes a snapshot of the given files when constructed and puts it back in restore(), which leaves
 * the kept bytes unchanged and can therefore run more than once.
 */
#include "checks/user_file_backup.h"

#include <system_error>

#include "core/files.h"

namespace quarn {

namespace {

bool exists_here(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

UserFileBackup::UserFileBackup(const std::vector<std::filesystem::path>& paths) {
  for (const std::filesystem::path& path : paths) {
    // Made absolute now, so that a later change of working directory cannot redirect restore().
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    files_.push_back({absolute, exists_here(absolute), read_file(absolute)});
  }
}

bool UserFileBackup::restore() const {
  bool all = true;
  for (const Kept& file : files_) {
    if (file.bytes) {
      // The write stands left of && so that an earlier failure does not skip it.
      all = write_file_atomic(file.path, *file.bytes).ok && all;
    } else if (file.existed) {
      all = false;
    } else {
      std::error_code error;
      std::filesystem::remove(file.path, error);
      all = !error && all;
    }
  }
  return all;
}

}  // namespace quarn
