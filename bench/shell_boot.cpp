// The shell's start-up and frame costs: map and grids per packaged map, the direct assembly to the
// menu, and the frame driver's own cost beside the battle tick it runs, with about 200 units.
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_user_dir.h"
#include "shell_scene.h"
#include "shell/map_load.h"
#include "shell/root.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace {

using quarn::Root;
using bench_shell::Scene;

const char* const MAPS[] = {"legacy", "manhattan", "tokyo", "sanfrancisco"};

void BM_CreateMapAndCover(benchmark::State& state) {
  if (!quarn::bench_user_dir_ready(state)) return;
  const std::string id = MAPS[state.range(0)];
  state.SetLabel(id);
  for (auto _ : state) {
    quarn::MapLoad loaded = quarn::_create_map_and_cover(id);
    if (!loaded.status) {
      state.SkipWithError(loaded.status.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(loaded.cover->GN);
  }
}
BENCHMARK(BM_CreateMapAndCover)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DirectAssemblyToMenu(benchmark::State& state) {
  for (auto _ : state) {
    Scene scene;
    benchmark::DoNotOptimize(scene.root().menu_active);
  }
}
BENCHMARK(BM_DirectAssemblyToMenu)->Iterations(3)->Unit(benchmark::kMillisecond);

// The frame driver with everything it does around the tick, against the tick alone, on the same battle.
void BM_FrameDriverBesideTick(benchmark::State& state) {
  Scene scene;
  Root& root = scene.root();
  root.start_battle("us");
  quarn::Game& game = *root.game;
  game.start_fight();
  while (game.units.size() < 200) {
    const quarn::Unit& anchor = game.units[game.units.size() % 17];
    game.spawn_unit(anchor.type_id, anchor.x + 40.0, anchor.z + 40.0, anchor.team, anchor.facing);
  }
  double tick_ms = 0.0;
  double frame_ms = 0.0;
  int frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game.tick(0.05);
    const auto t1 = std::chrono::steady_clock::now();
    scene.tree.step(0.05);
    const auto t2 = std::chrono::steady_clock::now();
    tick_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
    frame_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
    ++frames;
  }
  state.counters["tick_ms"] = tick_ms / frames;
  state.counters["frame_ms"] = frame_ms / frames;
  state.counters["driver_own_ms"] = (frame_ms - tick_ms) / frames;
  state.counters["units"] = static_cast<double>(game.units.size());
}
BENCHMARK(BM_FrameDriverBesideTick)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
