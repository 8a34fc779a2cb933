#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quarn {

// Remembers a file's bytes, or that it did not exist, so that restore() puts it back exactly.
class UserFileBackup {
 public:
  explicit UserFileBackup(std::filesystem::path path);

  // Writes the old bytes back, or deletes the file when it did not exist before. False on an I/O error,
  // and when the old file could not be read: it is then left as it is rather than deleted.
  bool restore() const;

 private:
  std::filesystem::path path_;
  bool existed_ = false;
  std::optional<std::string> bytes_;
};

}  // namespace quarn
