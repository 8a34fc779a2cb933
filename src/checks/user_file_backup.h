#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quarn {

// Remembers a file's bytes, or that it did not exist, so that restore() puts it back exactly.
class UserFileBackup {
 public:
  explicit UserFileBackup(std::filesystem::path path);

  // Writes the old bytes back, or deletes the file when it did not exist before. False on an I/O error.
  bool restore() const;

 private:
  std::filesystem::path path_;
  std::optional<std::string> bytes_;
};

}  // namespace quarn
