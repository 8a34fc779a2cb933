// The motion layer's busiest frame: ten ripples and two page wipes aged, recorded and drawn into the
// frame's triangle batch.
#include "shell/ui_motion.h"

#include <benchmark/benchmark.h>

#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "shell/ui_motion_layer.h"

namespace quarn {
namespace {

void BM_FrameWithTenRipplesAndTwoWipes(benchmark::State& state) {
  const glm::vec2 screen(1920.0f, 1080.0f);
  Tree tree;
  auto root = std::make_unique<Control>("Root");
  root->set_anchors_preset(AnchorPreset::full_rect);
  Control* scene = root.get();
  tree.set_scene(std::move(root));
  UIMotion::install(scene);
  UiMotionLayer* layer = UIMotion::installed();
  CanvasScene::layout(*tree.root(), screen);
  TriangleBatch batch;
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < 10; ++k)
      UIMotion::ripple_at({100.0f + 150.0f * static_cast<float>(k), 500.0f}, 60.0f);
    UIMotion::page_wipe(1.0f);
    UIMotion::page_wipe(-1.0f);
    state.ResumeTiming();
    layer->process(0.1);  // part way through: everything still live
    batch.clear();
    CanvasScene::draw(*tree.root(), batch);
    benchmark::DoNotOptimize(batch.vertices.data());
    state.PauseTiming();
    layer->process(1.0);  // all over: the next frame starts afresh
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(batch.triangle_count());
}
BENCHMARK(BM_FrameWithTenRipplesAndTwoWipes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
