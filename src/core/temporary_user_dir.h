#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quarn {

// Points the per-user folder (QUARN_USER_DIR) at a fresh temporary folder for as long as it lives, then
// removes that folder with all it holds and puts the previous QUARN_USER_DIR back. Check runs, tests and
// benchmarks work in one, so that they never write a player's files.
class TemporaryUserDir {
 public:
  TemporaryUserDir();
  ~TemporaryUserDir();
  TemporaryUserDir(const TemporaryUserDir&) = delete;
  TemporaryUserDir& operator=(const TemporaryUserDir&) = delete;

  // False when no folder could be made; QUARN_USER_DIR then stays as it was.
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> previous_;
};

}  // namespace quarn
