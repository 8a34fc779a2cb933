#include "checks/user_file_backup.h"

#include <system_error>
#include <utility>

#include "core/files.h"

namespace quarn {

namespace {

bool exists_here(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

UserFileBackup::UserFileBackup(std::filesystem::path path)
    : path_(std::filesystem::absolute(std::move(path))),
      existed_(exists_here(path_)),
      bytes_(read_file(path_)) {}

bool UserFileBackup::restore() const {
  if (bytes_) {
    return write_file_atomic(path_, *bytes_).ok;
  }
  if (existed_) {
    return false;
  }
  std::error_code error;
  std::filesystem::remove(path_, error);
  return !error;
}

}  // namespace quarn
