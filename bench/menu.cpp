// The menu's heavier moments: a volume slider dragged over its 101 steps (stored once, when the drag
// ends), the codex built for the packaged roster, one "+" press in the deck editor (the decks file
// read and written whole, the unit list rebuilt), and one frame of the pre-match screen's faction step
// drawn on the GL driver. Reports the time of each.
#include "menu/menu.h"

#include <benchmark/benchmark.h>

#include "bench_user_dir.h"
#include "core/files.h"
#include "menu/prematch_screen.h"
#include "menu/shell_menu_sound.h"
#include "platform/audio/mixer.h"
#include "platform/gl_context.h"
#include "platform/input_event.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/gl_canvas_renderer.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/triangle_batch.h"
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
  scene.tree.step(1.0 / 60.0);
  quarn::HSlider* slider = scene.menu->vol_sliders.at("music");
  const quarn::Rect2 track = slider->window_rect();
  const auto at = [&](int value) {
    return glm::vec2{track.position.x + track.size.x * static_cast<float>(value) / 100.0f, track.center().y};
  };
  const auto press = [&](bool pressed) {
    scene.tree.handle_input(quarn::InputEvent{quarn::MouseButtonEvent{quarn::MouseButton::Left, pressed, false, false, at(0)}});
  };
  press(true);
  int step = 0;
  for (auto _ : state) {
    // 0 to 100 and back again, one whole step at a time, as a drag does.
    const int value = step % 200 <= 100 ? step % 200 : 200 - step % 200;
    scene.tree.handle_input(quarn::InputEvent{quarn::MouseMotionEvent{at(value)}});
    ++step;
  }
  press(false);
  state.counters["steps"] = static_cast<double>(step);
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

void BM_DeckPlusPress(benchmark::State& state) {
  if (!quarn::bench_user_dir_ready(state)) return;
  MenuScene scene;
  if (!scene.ok) {
    state.SkipWithError("packaged data not assembled");
    return;
  }
  scene.menu->_show_screen("deck");
  scene.tree.step(1.0 / 60.0);
  int press = 0;
  for (auto _ : state) {
    // "+" and "−" in turn on a unit with room for a second copy: every press is taken and saved.
    scene.menu->_on_bump("us_inf", press % 2 == 0 ? 1 : -1);
    ++press;
  }
  state.counters["rows"] = static_cast<double>(scene.menu->deck_list->child_count());
}
BENCHMARK(BM_DeckPlusPress)->Unit(benchmark::kMillisecond);

void BM_FactionStepFrame(benchmark::State& state) {
  if (!quarn::bench_user_dir_ready(state)) return;
  std::string error;
  auto context = quarn::GlContext::create_offscreen(1280, 720, &error);
  if (!context) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  MenuScene scene;
  if (!scene.ok) {
    state.SkipWithError("packaged data not assembled");
    return;
  }
  scene.menu->_ensure_prematch();
  scene.menu->prematch->open();
  scene.menu->prematch->_select_side("us");
  quarn::GlCanvasRenderer renderer;
  quarn::TriangleBatch batch;
  for (auto _ : state) {
    scene.tree.step(1.0 / 60.0);
    batch.clear();
    quarn::CanvasScene::draw(*scene.tree.root(), batch);
    context->bind_screen();
    renderer.render(batch, 1280, 720);
    context->present();
    (void)context->read_pixels();
  }
  state.counters["triangles"] = static_cast<double>(batch.triangle_count());
}
BENCHMARK(BM_FactionStepFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
