// The splash check flow (--splashtest): the splash and the start-up worker run side by side; once both
// are done the scene is assembled to the menu behind the frozen last frame, the splash fades out and
// one line reports the times.

#include <fmt/format.h>

#include <cmath>

#include "platform/os.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "shell/root.h"
#include "sim/cover.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

long long ms(double seconds) {
  return std::llround(seconds * 1000.0);
}

}  // namespace

void Root::_start_splash_flow() {
  _splash_active = true;
  _splash_finishing = false;
  // Zero in these two times means "not seen yet"; the waiting condition in _run_splash_flow relies
  // on it to record each one once.
  _splash_anim_done_at = 0.0;
  _splash_loaded_at = 0.0;
  _splash_t0 = program_time();
  if (!parts_.make_splash) {
    fmt::print(stderr, "quarn: --splashtest needs the studio splash, which this build does not have\n");
    tree()->quit(2);
    return;
  }
  auto* layer = add_child(std::make_unique<CanvasLayer>(100, "SplashLayer"));
  _splash = layer->add_child(parts_.make_splash());
  _splash->start();
  loader_.start(map_choice);
  tree()->start(this, _run_splash_flow());
}

Task Root::_run_splash_flow() {
  // The condition stamps each half when a poll first finds it done, so the times are as fine as
  // the polling. Either half may finish first; the wait ends when both stamps are set.
  co_await tree()->until([this] {
    if (!_splash) return false;
    const double now = program_time();
    if (_splash_anim_done_at == 0.0 && _splash->is_anim_done()) _splash_anim_done_at = now;
    if (_splash_loaded_at == 0.0 && loader_.done()) _splash_loaded_at = now;
    return _splash_anim_done_at > 0.0 && _splash_loaded_at > 0.0;
  });
  _splash_finishing = true;
  co_await _finalize_after_splash();
}

Task Root::_finalize_after_splash() {
  Tree& frames = *tree();
  _splash->force_freeze();
  // The assembly below has no co_await, so it holds up this thread until the menu state is
  // entered. The frozen splash gets two frames before that.
  co_await frames.frames(2);
  // A map that is not taken ends the flow here, with nothing assembled and no report line.
  if (!_take_map(loader_.take())) co_return;
  const double assembly_start = program_time();
  _assemble_world(false);
  _install_post_fx(world->style_keys());
  _assemble_battle();
  _assemble_presentation();
  _assemble_ui();
  _enter_menu_state();
  const double assembly_s = program_time() - assembly_start;
  if (_splash) _splash->fade_out_and_free(0.38);
  _splash_active = false;
  if (!_splash_test) co_return;
  // Counts only the time the finished splash waited for the loader: animation done at 3.0 s and
  // load at 4.2 s give 1200 ms, the other way round 0.
  const double freeze_wait =
      _splash_loaded_at > _splash_anim_done_at ? _splash_loaded_at - _splash_anim_done_at : 0.0;
  fmt::print("SPLASHTEST ok menu={} total_ms={} thread_ms={} world_ui_ms={} freeze_wait_ms={}\n", menu_active,
             ms(program_time() - _splash_t0), ms(_splash_loaded_at - _splash_t0), ms(assembly_s),
             ms(freeze_wait));
  std::fflush(stdout);
  // Longer than the 0.38 s fade, so the fade can finish before the program quits.
  co_await frames.seconds(0.55);
  frames.quit(0);
}

}  // namespace quarn
