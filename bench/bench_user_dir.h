#pragma once

#include <benchmark/benchmark.h>

#include "core/temporary_user_dir.h"

namespace quarn {

// The benchmarks' per-user folder: one fresh temporary folder for the whole process, removed when it
// exits, so that no benchmark reads or writes a player's settings. Without one the benchmark is skipped.
inline bool bench_user_dir_ready(benchmark::State& state) {
  static const TemporaryUserDir folder;
  if (!folder.ok()) state.SkipWithError("cannot create a temporary user folder");
  return folder.ok();
}

}  // namespace quarn
