#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

// Remembers files' bytes, or that they did not exist, so that restore() puts them back exactly.
class UserFileBackup {
 public:
  explicit UserFileBackup(const std::vector<std::filesystem::path>& paths);

  // Writes each file's old bytes back, or deletes it when it did not exist before. False on an I/O error,
  // and when an old file could not be read: that file is then left as it is rather than deleted.
  bool restore() const;

 private:
  struct Kept {
    std::filesystem::path path;
    bool existed = false;
    std::optional<std::string> bytes;
  };
  std::vector<Kept> files_;
};

}  // namespace quarn
