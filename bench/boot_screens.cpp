// The boot screens' frame cost at 1920 x 1080: the splash at 1.0 s and on its final frame, the world
// map picker and the loading view, each recorded and batched into triangles (CPU only); and the
// main-thread decode of a large image and of a 2048 x 2048 satellite image.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/files.h"
#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/triangle_batch.h"
#include "shell/boot_loading_screen.h"
#include "shell/studio_splash.h"
#include "shell/ui_motion.h"
#include "shell/world_map_view.h"

namespace quarn {
namespace {

const glm::vec2 SCREEN{1920.0f, 1080.0f};

struct Scene {
  Scene() {
    tree.set_viewport_size(SCREEN);
    tree.set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), SCREEN); });
    auto made = std::make_unique<Control>("Scene");
    made->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
    root = made.get();
    tree.set_scene(std::move(made));
    UIMotion::install(root);
  }
  // One frame's 2D work: every control redraws its picture, then the whole tree becomes triangles.
  void frame(Control& redrawn, TriangleBatch& batch) {
    redrawn.queue_redraw();
    for (const auto& child : redrawn.children()) {
      if (auto* control = as_control(child.get())) control->queue_redraw();
    }
    batch.clear();
    CanvasScene::draw(*tree.root(), batch);
  }
  Tree tree;
  Control* root = nullptr;
};

void splash_frame(benchmark::State& state, double t) {
  Scene scene;
  auto* splash = scene.root->add_child(std::make_unique<StudioSplash>());
  CanvasScene::layout(*scene.tree.root(), SCREEN);
  splash->set_time(t);
  TriangleBatch batch;
  for (auto _ : state) {
    scene.frame(*splash, batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(batch.triangle_count());
}
void BM_SplashFrameAtOneSecond(benchmark::State& state) {
  splash_frame(state, 1.0);
}
void BM_SplashFinalFrame(benchmark::State& state) {
  splash_frame(state, StudioSplash::ANIM_TOTAL);
}
BENCHMARK(BM_SplashFrameAtOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplashFinalFrame)->Unit(benchmark::kMillisecond);

void BM_PickerFrame(benchmark::State& state) {
  Scene scene;
  auto* picker = scene.root->add_child(std::make_unique<WorldMapView>());
  CanvasScene::layout(*scene.tree.root(), SCREEN);
  picker->select_city("manhattan");
  for (int i = 0; i < 90; ++i) scene.tree.step(1.0 / 60.0);
  TriangleBatch batch;
  for (auto _ : state) {
    picker->process(1.0 / 60.0);
    scene.frame(*picker, batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(batch.triangle_count());
}
BENCHMARK(BM_PickerFrame)->Unit(benchmark::kMillisecond);

void BM_LoadingViewFrame(benchmark::State& state) {
  Scene scene;
  auto* screen = scene.root->add_child(std::make_unique<BootLoadingScreen>(std::vector<std::filesystem::path>{
      data_path("assets/ui/world_map.jpg"), data_path("assets/ui/world_map.jpg")}));
  screen->show_loading("东京新宿");
  screen->set_progress(0.5, "正在渲染城市建筑群…");
  for (int i = 0; i < 60; ++i) scene.tree.step(1.0 / 60.0);
  TriangleBatch batch;
  for (auto _ : state) {
    screen->process(1.0 / 60.0);
    CanvasScene::layout(*scene.tree.root(), SCREEN);
    scene.frame(*screen->loading_view(), batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(batch.triangle_count());
}
BENCHMARK(BM_LoadingViewFrame)->Unit(benchmark::kMillisecond);

// Main-thread decodes as the screens do them: an image larger than one artwork (the 3072 x 1212 world
// map stands in until the artwork lands) and a map's 2048 x 2048 satellite image.
void decode(benchmark::State& state, const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) state.SkipWithError("the packaged image is missing");
  for (auto _ : state) benchmark::DoNotOptimize(CanvasTexture::load_file(path));
}
void BM_DecodeWorldMap3072x1212(benchmark::State& state) {
  decode(state, data_path("assets/ui/world_map.jpg"));
}
void BM_DecodeSatellite2048(benchmark::State& state) {
  decode(state, data_path("maps/manhattan/ground.jpg"));
}
BENCHMARK(BM_DecodeWorldMap3072x1212)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSatellite2048)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
