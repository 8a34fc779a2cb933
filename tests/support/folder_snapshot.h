#pragma once

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/files.h"

namespace quarn::testing_files {

// Everything below a folder, the folder itself included: each entry's kind, mode bits and bytes, by its
// path relative to the folder. A missing folder gives an empty snapshot.
inline std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  const auto add = [&](const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    const std::string mode = fmt::format("{:o}", info.st_mode);
    entries[path.lexically_relative(folder).string()] =
        S_ISREG(info.st_mode) ? mode + " " + read_file(path).value_or("<unreadable>") : mode;
  };
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return entries;
  add(folder);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) add(entry.path());
  return entries;
}

}  // namespace quarn::testing_files
