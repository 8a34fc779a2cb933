// The 2D pass of a busy screen: a scrolling list of 120 rows (label, two buttons, a progress bar) in a
// styled panel, laid out and drawn into one triangle batch per frame.
#include <benchmark/benchmark.h>

#include "platform/text/font.h"
#include "platform/text/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

// Builds the tree from the root down and gives the caller ownership of all of it; the raw pointers
// here only configure children that their parents already own. Nothing has a final place until
// CanvasScene::layout runs.
std::unique_ptr<Control> busy_screen() {
  auto root = std::make_unique<Control>();
  root->set_anchors_preset(AnchorPreset::full_rect);
  auto* panel = root->add_child(std::make_unique<Panel>());
  panel->set_anchors_preset(AnchorPreset::full_rect);
  StyleBox style;
  style.bg_color = {0.03f, 0.035f, 0.043f, 0.84f};
  style.border_color = Color::hex("#b08d2a");
  style.border_width = 1.0f;
  style.corner_radius = 6.0f;
  style.set_margins(16.0f, 12.0f);
  panel->set_style(style);
  auto* scroll = panel->add_child(std::make_unique<Scroll>());
  auto* list = scroll->add_child(std::make_unique<VBox>());
  for (int i = 0; i < 120; ++i) {
    auto* row = list->add_child(std::make_unique<HBox>());
    // The row number makes each label's text different, so no two rows ask for the same string.
    auto* name = row->add_child(std::make_unique<Label>("主战坦克 ×" + std::to_string(i) + " · 弹药 24/60"));
    // The label takes the row's spare width, while the buttons and the bar ask for fixed minimum
    // sizes.
    name->size_flags_horizontal.expand = true;
    row->add_child(std::make_unique<Button>("－"))->set_custom_minimum_size({44.0f, 40.0f});
    row->add_child(std::make_unique<Button>("＋"))->set_custom_minimum_size({44.0f, 40.0f});
    auto* bar = row->add_child(std::make_unique<ProgressBar>());
    bar->set_custom_minimum_size({120.0f, 12.0f});
    // Bars fill from 0 to 99 and start over at row 100, so the last row, 119, shows 19.
    bar->set_value(i % 100);
  }
  return root;
}

void BM_LayoutAndDrawBusyScreen(benchmark::State& state) {
  auto root = busy_screen();
  TriangleBatch batch;
  for (auto _ : state) {
    // One batch serves all frames, so it must be emptied first; otherwise triangles would pile up
    // and the count below would cover more than the last frame.
    batch.clear();
    // Layout comes before drawing because it places the controls that the draw turns into
    // triangles.
    CanvasScene::layout(*root, {1920.0f, 1080.0f});
    CanvasScene::draw(*root, batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(batch.triangle_count());
}
BENCHMARK(BM_LayoutAndDrawBusyScreen)->Unit(benchmark::kMillisecond);

// The same tree and screen size without the draw, so the difference from the benchmark above is
// roughly the cost of drawing. The tree does not change between iterations.
void BM_LayoutBusyScreen(benchmark::State& state) {
  auto root = busy_screen();
  for (auto _ : state) CanvasScene::layout(*root, {1920.0f, 1080.0f});
}
BENCHMARK(BM_LayoutBusyScreen)->Unit(benchmark::kMillisecond);

void BM_WrapChineseParagraph(benchmark::State& state) {
  const auto font = Font::default_font();
  // The two literals join into one paragraph, mostly without spaces, so lines have to break
  // between characters. At size 16 a width of 320 holds about 20 full-width characters.
  const std::string text =
      "带得越多弹药殉爆风险越大（0.18 × 发数 / 60）；打光就哑火。点弹种按钮切换弹种，±2 调发数。"
      "点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。";
  for (auto _ : state) benchmark::DoNotOptimize(wrap_text(*font, text, 16, 320.0f));
}
BENCHMARK(BM_WrapChineseParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
