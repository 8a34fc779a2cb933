// The HUD's 0.08 s poll on a battle of the older map topped up to 300 units with the deploy panel open:
// once with the battle moving on between polls, once with nothing changed. Reports the time and the
// heap allocations of one poll.
#include "hud/hud.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "arms/arms_factory.h"
#include "core/files.h"
#include "core/temporary_user_dir.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "support/legacy_battle.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

using quarn::Game;
using quarn::Hud;
using quarn::testing_battle::LegacyField;

LegacyField& field() {
  static const quarn::TemporaryUserDir folder;  // never a player's settings; removed at exit
  static LegacyField f;
  return f;
}

// A battle of 300 advancing units with its arms and a HUD on the game's UI layer, deploy panel open.
struct HudScene {
  quarn::ArmsFactory arms;
  Game game;
  quarn::Tree tree;
  Hud* hud = nullptr;

  HudScene() {
    game.arms_factory = &arms;
    quarn::testing_battle::start_advancing_battle(game, field(), 20261215, 300);
    tree.set_viewport_size({1280.0f, 720.0f});
    auto scene = std::make_unique<quarn::Node>("Scene");
    auto* layer = scene->add_child(std::make_unique<quarn::CanvasLayer>(1, "UiLayer"));
    layer->set_reference_height(quarn::CanvasLayer::kReferenceHeight);
    auto made = std::make_unique<Hud>();
    made->game = &game;
    made->orders = &game;
    made->map_data = &field().map;
    hud = layer->add_child(std::move(made));
    tree.set_scene(std::move(scene));
    quarn::CanvasScene::layout(*tree.root(), tree.viewport_size());
    hud->_on_deploy_toggle();
    hud->_poll();
  }
};

void report(benchmark::State& state, long long allocations, long long polls) {
  state.counters["allocs_per_poll"] = static_cast<double>(allocations) / static_cast<double>(polls);
}

void BM_PollWhileTheBattleMoves(benchmark::State& state) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  HudScene s;
  long long allocations = 0;
  long long polls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.game.tick(0.08);  // the clock, points and objectives move on
    s.game.war_points += 30.0;
    const long long before = g_allocations.load();
    state.ResumeTiming();
    s.hud->_poll();
    state.PauseTiming();
    allocations += g_allocations.load() - before;
    ++polls;
    state.ResumeTiming();
  }
  report(state, allocations, polls);
  state.counters["units"] = static_cast<double>(s.game.units.size());
}
BENCHMARK(BM_PollWhileTheBattleMoves)->Unit(benchmark::kMicrosecond);

void BM_PollWithNothingChanged(benchmark::State& state) {
  if (!field().loaded) {
    state.SkipWithError(field().loaded.error.c_str());
    return;
  }
  HudScene s;
  s.hud->_poll();
  const long long before = g_allocations.load();
  long long polls = 0;
  for (auto _ : state) {
    s.hud->_poll();
    ++polls;
  }
  report(state, g_allocations.load() - before, polls);
}
BENCHMARK(BM_PollWithNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
