// The battlefield picks over a battle of 400 units: the unit under a tap, a box selection across the
// screen, and the ground point with its march against the heights.
#include <benchmark/benchmark.h>

#include "shell/battlefield_picks.h"
#include "shell_scene.h"
#include "sim/game.h"

namespace {

// Times three screen lookups against one battle that battle() builds on first use and all the
// benchmarks share. Each fetches it before its timing loop, so the set-up is not measured, and
// state one leaves in the root is there for the next.
struct Battle {
  bench_shell::Scene scene;
  Battle() {
    quarn::Root& root = scene.root();
    root.start_battle("us");
    root.battle_intro_t = 0.0;
    quarn::Game& game = *root.game;
    while (game.units.size() < 400) {
      // Cycles through the first 17 units, so the battle must start with at least that many. At
      // size 20 the anchor is unit 3 and the offset is 180 in x, 0 in z.
      const quarn::Unit& anchor = game.units[game.units.size() % 17];
      game.spawn_unit(anchor.type_id, anchor.x + 30.0 * static_cast<double>(game.units.size() % 7),
                      anchor.z + 30.0 * static_cast<double>(game.units.size() % 5), anchor.team, anchor.facing);
    }
    for (quarn::Unit& unit : game.units) unit.revealed = 1000.0;
    root.set_camera_focus(game.units[0].x, game.units[0].z);
  }
};

Battle& battle() {
  static Battle made;
  return made;
}

void BM_UnitAtScreen(benchmark::State& state) {
  quarn::Root& root = battle().scene.root();
  for (auto _ : state) benchmark::DoNotOptimize(root._unit_at_screen({640.0f, 360.0f}));
  state.counters["units"] = static_cast<double>(root.game->units.size());
}
BENCHMARK(BM_UnitAtScreen)->Unit(benchmark::kMicrosecond);

void BM_FinishBoxSelect(benchmark::State& state) {
  quarn::Root& root = battle().scene.root();
  for (auto _ : state) {
    // Both corners are set again on each pass, so every selection spans the full 1280 x 720
    // viewport.
    root.box_start = {0.0f, 0.0f};
    root.box_end = {1280.0f, 720.0f};
    root._finish_box_select();
  }
}
BENCHMARK(BM_FinishBoxSelect)->Unit(benchmark::kMicrosecond);

void BM_GroundPoint(benchmark::State& state) {
  quarn::Root& root = battle().scene.root();
  float x = 0.0f;
  for (auto _ : state) {
    // Sweeps the row in steps of 7 and wraps after 1274, staying inside the 1280 width.
    x = x > 1270.0f ? 0.0f : x + 7.0f;
    benchmark::DoNotOptimize(root._ground_point({x, 500.0f}));
  }
}
BENCHMARK(BM_GroundPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
