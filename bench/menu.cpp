// The menu's two heavier moments: a volume slider dragged over its 101 steps, each of which has the
// sound object rewrite the settings file, and the codex built for the packaged roster. Reports the
// time of one slider step and of one codex build.
#include "menu/menu.h"

#include <benchmark/benchmark.h>

#include "bench_user_dir.h"
#include "core/files.h"
#include "menu/shell_menu_sound.h"
#include "platform/audio/mixer.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/vbox.h"
#include "shell/sound_node.h"
#include "sim/map_data.h"

namespace {

// The menu on the game's UI layer over the older map's data, with a sound node on a silent mixer.
struct MenuScene {
  quarn::Mixer mixer;
  quarn::MapData map;
  quarn::Tree tree;
  quarn::SoundNode* sound = nullptr;
  std::unique_ptr<quarn::ShellMenuSound> menu_sound;
  quarn::Menu* menu = nullptr;
  bool ok = false;

  MenuScene() {
    if (!map.load_all("legacy")) return;
    tree.set_viewport_size({1280.0f, 720.0f});
    tree.set_layout_hook([](quarn::Tree& t) { quarn::CanvasScene::layout(*t.root(), t.viewport_size()); });
    auto scene = std::make_unique<quarn::Node>("Scene");
    sound = scene->add_child(std::make_unique<quarn::SoundNode>(mixer));
    auto* layer = scene->add_child(std::make_unique<quarn::CanvasLayer>(1, "UiLayer"));
    layer->set_reference_height(quarn::CanvasLayer::kReferenceHeight);
    tree.set_scene(std::move(scene));
    menu_sound = std::make_unique<quarn::ShellMenuSound>(*sound);
    auto made = std::make_unique<quarn::Menu>();
    made->set_references(&map, nullptr, menu_sound.get());
    menu = layer->add_child(std::move(made));
    tree.step(1.0 / 60.0);
    ok = true;
  }
};

void BM_VolumeSliderStep(benchmark::State& state) {
  if (!quarn::bench_user_dir_ready(state)) return;
  MenuScene scene;
  if (!scene.ok) {
    state.SkipWithError("packaged data not assembled");
    return;
  }
  scene.menu->_show_screen("settings");
  quarn::HSlider* slider = scene.menu->vol_sliders.at("music");
  int step = 0;
  for (auto _ : state) {
    // 0 to 100 and back again, one whole step at a time, as a drag does.
    const int value = step % 200 <= 100 ? step % 200 : 200 - step % 200;
    slider->set_value(value);
    ++step;
  }
  state.counters["writes"] = static_cast<double>(step);
}
BENCHMARK(BM_VolumeSliderStep)->Iterations(101)->Unit(benchmark::kMicrosecond);

void BM_CodexBuild(benchmark::State& state) {
  if (!quarn::bench_user_dir_ready(state)) return;
  MenuScene scene;
  if (!scene.ok) {
    state.SkipWithError("packaged data not assembled");
    return;
  }
  for (auto _ : state) {
    scene.menu->_show_screen("codex");
    // The frame that lays the rows out and frees the list before.
    scene.tree.step(1.0 / 60.0);
  }
  state.counters["rows"] = static_cast<double>(scene.map.roster.size());
}
BENCHMARK(BM_CodexBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
