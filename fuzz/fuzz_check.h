#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace quarn::fuzzing {

// A property every input must keep. A broken one aborts, which libFuzzer reports as a crash and keeps
// the input; the reason goes to standard output, since scripts/fuzz closes the targets' standard
// error, where the game's warnings go.
inline void check(bool ok, std::string_view what) {
  if (ok) return;
  std::printf("fuzz check broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stdout);
  std::abort();
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file of the source tree: fixtures and the packaged roster.
inline std::filesystem::path source_path(std::string_view relative) {
  return std::filesystem::path(QUARN_SOURCE_DIR) / relative;
}

}  // namespace quarn::fuzzing
