// The boot flow: the splash, the loading screen with its first-run map choice, the map and grids on
// the start-up worker and the assembly spread over frames. One task bound to the root runs it all, so
// a quit or reload ends it where it waits, and the tree's program time times it.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "shell/root.h"
#include "sim/cover.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

// Read with the same index as ShellWorld::STEPS in _run_boot_loading, so the two lists must keep
// the same order and these twelve entries must match the loop's count.
constexpr std::string_view STEP_TEXTS[] = {
    "正在构建天空与光照环境…", "正在铺设地形与水域…",   "正在生成道路网络…",   "正在布置街道车辆与路障…",
    "正在渲染城市建筑群…",     "正在布置屋顶设施…",     "正在布置街区树木…",   "正在布置霓虹招牌…",
    "正在绘制地标广告牌…",     "正在计算霓虹光晕…",     "正在构建城市地标…",   "正在布置战场细节…"};
// Seconds the full bar stays up before the fade begins.
constexpr double READY_HOLD_S = 0.6;
constexpr double FADE_S = 0.36;

}  // namespace

void Root::_start_boot_flow(bool with_splash) { tree()->start(this, _run_boot_flow(with_splash)); }

// Runs from the splash to the menu. _splash_active is set even without a splash and stays set
// until the loading ends: meanwhile process() returns at once and a back request quits the
// program.
Task Root::_run_boot_flow(bool with_splash) {
  Tree& frames = *tree();
  _boot_flow_running = true;
  _boot_loading_started = false;
  _splash_active = true;
  if (with_splash && parts_.make_splash) {
    auto* layer = add_child(std::make_unique<CanvasLayer>(100, "SplashLayer"));
    _splash = layer->add_child(parts_.make_splash());
    _splash->start();
    // The splash can vanish while the task waits, so the handle is tested inside the condition and
    // again after the frames that follow.
    co_await frames.until([this] { return !_splash || _splash->is_anim_done(); });
    if (_splash) {
      _splash->force_freeze();
      co_await frames.frames(2);
      if (_splash) _splash->fade_out_and_free(0.34);
    }
    // Slightly longer than the 0.34 s fade, so the layer is not removed while the splash is still
    // visible.
    co_await frames.seconds(0.36);
    if (Node* still = find_child("SplashLayer")) still->queue_free();
    co_await frames.next_frame();
  }
  if (parts_.make_loading_screen) {
    _boot_layer = add_child(std::make_unique<CanvasLayer>(90, "BootLayer"));
    _boot_ui = _boot_layer->add_child(parts_.make_loading_screen());
  }
  // With no map selected yet the task ends here. The player's choice carries on in
  // _on_boot_map_chosen, which starts the loading as a task of its own. Without a loading screen
  // nobody could choose, so the resolved map id is used.
  if (_boot_ui && !is_map_selected()) {
    _boot_ui->map_chosen.connect(this, [this](const std::string& id) { _on_boot_map_chosen(id); });
    _boot_ui->show_select();
    co_return;
  }
  map_choice = _resolved_map_id();
  if (_boot_ui) _boot_ui->show_loading(_city_name_of(map_choice));
  co_await _run_boot_loading();
}

// Ignores a choice that comes outside the boot flow, after the loading has begun or once the
// loading screen is gone.
void Root::_on_boot_map_chosen(const std::string& id) {
  if (!_boot_flow_running || _boot_loading_started || !_boot_ui) return;
  // An id missing from MAP_IDS becomes "manhattan", and that replacement is what gets saved, shown
  // and loaded.
  const bool known = std::find(MAP_IDS.begin(), MAP_IDS.end(), id) != MAP_IDS.end();
  const std::string chosen = known ? id : "manhattan";
  merge_settings({{std::string(SETTING_MAP_ID.key), chosen}, {std::string(SETTING_MAP_SELECTED.key), true}});
  map_choice = chosen;
  _boot_ui->show_loading(_city_name_of(chosen));
  tree()->start(this, _run_boot_loading());
}

// Every step is recorded with its frame number, whether or not a loading screen exists to show it.
void Root::_set_boot_progress(double value, std::string_view text) {
  boot_progress.push_back({value, std::string(text), tree()->frame_count()});
  if (_boot_ui) _boot_ui->set_progress(value, text);
}

// A second start returns at once. Waits and fades are measured with the tree's time, the entries
// in boot_times with program_time().
Task Root::_run_boot_loading() {
  if (_boot_loading_started) co_return;
  _boot_loading_started = true;
  _splash_active = true;
  Tree& frames = *tree();
  const double started = frames.time();
  const auto since_start = [&] { return frames.time() - started; };
  const double t_worker = program_time();

  constexpr std::string_view preparing = "正在生成战区数据与导航网格…";
  _set_boot_progress(0.02, preparing);
  loader_.start(map_choice);
  while (!loader_.done()) {
    co_await frames.next_frame();
    // The bar nears 0.3 without passing it, however long the worker takes: after 1.9 s it stands
    // at 0.3 * (1 - 1/e), about 0.19. The lower bound keeps it from falling behind the 0.02
    // already shown.
    _set_boot_progress(std::clamp(0.3 * (1.0 - std::exp(-since_start() / 1.9)), 0.02, 0.3), preparing);
  }
  // On a failed load _take_map has already printed the error and asked for exit code 1, so nothing
  // may be assembled after it.
  if (!_take_map(loader_.take())) co_return;
  boot_times.emplace_back("map and grids", (program_time() - t_worker) * 1000.0);
  // Keeps the loading screen up for at least MIN_LOADING_S while the bar creeps from 0.30 to 0.34.
  // A slower load skips this loop.
  while (since_start() < MIN_LOADING_S) {
    _set_boot_progress(std::clamp(0.3 + 0.04 * std::clamp(since_start() / MIN_LOADING_S, 0.0, 1.0), 0.3, 0.34),
                       "正在准备渲染战区…");
    co_await frames.next_frame();
  }

  co_await frames.next_frame();
  _set_boot_progress(0.36, "正在构建城市天际线与地形…");
  _assemble_world(true);
  for (int i = 0; i < 12; ++i) {
    _set_boot_progress(0.36 + 0.5 * i / 12.0, STEP_TEXTS[i]);
    // Two frames pass between the new text and the build step, so the text can be drawn before the
    // step holds up the frame. For i = 6 the bar shows 0.36 + 0.25 = 0.61.
    co_await frames.frames(2);
    const double t_step = program_time();
    world->build_step(ShellWorld::STEPS[i]);
    boot_times.emplace_back(std::string(ShellWorld::STEPS[i]), (program_time() - t_step) * 1000.0);
    co_await frames.next_frame();
  }
  _install_post_fx(world->style_keys());

  _set_boot_progress(0.88, "正在初始化作战指挥系统…");
  co_await frames.next_frame();
  double t_stage = program_time();
  // The order matters: the presentation writes the sound node into the game and hands the game to
  // the effects, and the HUD built later takes pointers to the game, camera and sound.
  _assemble_battle();
  _assemble_presentation();
  boot_times.emplace_back("battle", (program_time() - t_stage) * 1000.0);

  _set_boot_progress(0.93, "正在载入作战数据…");
  co_await frames.next_frame();
  t_stage = program_time();
  _assemble_ui();
  boot_times.emplace_back("ui", (program_time() - t_stage) * 1000.0);

  _set_boot_progress(0.97, "正在载入作战数据…");
  co_await frames.frames(2);
  _enter_menu_state();

  _set_boot_progress(1.0, "准备就绪 · 进入战区");
  const double ready_at = frames.time();
  while (frames.time() - ready_at < READY_HOLD_S) co_await frames.next_frame();
  if (_boot_ui) {
    const double fade_at = frames.time();
    while (_boot_ui && frames.time() - fade_at < FADE_S) {
      Color faded = _boot_ui->modulate();
      // Alpha falls linearly with time, so it is 0.5 after 0.18 s.
      faded.a = static_cast<float>(1.0 - (frames.time() - fade_at) / FADE_S);
      _boot_ui->set_modulate(faded);
      co_await frames.next_frame();
    }
  }
  if (_boot_layer) _boot_layer->queue_free();
  _boot_layer.reset();
  _boot_ui.reset();
  // From here process() no longer returns early on account of the boot.
  _splash_active = false;
  _boot_flow_running = false;
  _boot_loading_started = false;
  std::string times;
  for (const auto& [stage, ms] : boot_times) times += fmt::format(" {}={:.1f}", stage, ms);
  log_line(fmt::format("boot: menu {:.2f} s after the loading started; ms:{}", since_start(), times));
  // Deferred until the flags above are cleared, so a battle started here without a menu is
  // advanced by process().
  frames.call_deferred(Ref<Node>(this), [this] {
    _next_action();
    _start_menu_stand_in();
  });
}

}  // namespace quarn
