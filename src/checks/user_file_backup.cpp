#include "checks/user_file_backup.h"

#include <system_error>
#include <utility>

#include "core/files.h"

namespace quarn {

UserFileBackup::UserFileBackup(std::filesystem::path path)
    : path_(std::filesystem::absolute(std::move(path))), bytes_(read_file(path_)) {}

bool UserFileBackup::restore() const {
  if (bytes_) {
    return write_file_atomic(path_, *bytes_).ok;
  }
  std::error_code error;
  std::filesystem::remove(path_, error);
  return !error;
}

}  // namespace quarn
