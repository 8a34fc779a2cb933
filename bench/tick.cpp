// Tick time of a headless battle on the older map with every unit advancing: mean and p99 over
// 3000 ticks of 50 ms (150 s of battle), with 100 and with 200 units on the field.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_user_dir.h"
#include "support/legacy_battle.h"

namespace {

using quarn::Game;
using quarn::testing_battle::LegacyField;

LegacyField& field() {
  static LegacyField f;
  return f;
}

void BM_BattleTick(benchmark::State& state) {
  if (!quarn::bench_user_dir_ready(state)) return;
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  const auto units = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Game game;
    quarn::testing_battle::start_advancing_battle(game, field(), 20261215, units);
    std::vector<double> ms;
    ms.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
      const auto start = std::chrono::steady_clock::now();
      game.tick(0.05);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double sum = 0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["units"] = static_cast<double>(game.units.size());
    state.counters["shots"] = static_cast<double>(game.stat_shots);
  }
}
BENCHMARK(BM_BattleTick)->Arg(100)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
