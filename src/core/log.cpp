/*
 * Writes the text and its newline under one process-wide lock, so lines from concurrent callers do
 * not interleave.
 */
#include "core/log.h"

#include <cstdio>
#include <mutex>

namespace quarn {

void log_line(std::string_view text) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace quarn
