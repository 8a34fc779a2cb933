#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz_check.h"

namespace quarn::fuzzing {

// A fresh folder of this process under the temporary folder, removed when the process ends normally.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points the per-user folder at a scratch folder of this process, whatever QUARN_USER_DIR held: no
// target may touch a player's files.
inline void use_scratch_user_dir() {
  static const ScratchDir dir;
  ::setenv("QUARN_USER_DIR", dir.path().c_str(), 1);
}

}  // namespace quarn::fuzzing
