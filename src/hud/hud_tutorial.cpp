// The tutorial panel, refreshed every frame from the battle's tutorial state.

#include <fmt/format.h>

#include <algorithm>

#include "hud/hud.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "shell/ui_motion.h"
#include "sim/game.h"
#include "sim/tutorial_texts.h"

namespace quarn {

// Reads `game` without a test, so the caller must make sure there is one.
void Hud::_update_tutorial_ui() {
  if (!game->tutorial_mode) {
    tut_panel->hide();
    return;
  }
  tut_panel->show();
  std::string text;
  if (game->tut_done) {
    tut_title->set_text("教程");
    text = tut_skipped ? "已跳过教程。" : "教程完成！基本操作你都试过一遍了。";
    tut_next->hide();
    tut_skip->hide();
    tut_back->show();
  } else {
    // The step is clamped before it indexes the tables, and it counts from 0 while the title
    // counts from 1.
    const auto step = static_cast<std::size_t>(std::clamp(game->tut_step, 0, TUT_STEP_COUNT - 1));
    tut_title->set_text(fmt::format("教程  {}/{}", step + 1, TUT_TEXTS.size()));
    text = std::string(TUT_TEXTS[step]);
    tut_next->set_visible(TUT_MANUAL[step]);
    tut_skip->show();
    tut_back->hide();
  }
  tut_text->set_text(text);
  // This runs every frame, so the last text is remembered and the swap animation starts only on a
  // change.
  if (!text.empty() && text != _tut_last_text) {
    _tut_last_text = text;
    UIMotion::content_swap(tut_text, 0.2);
  }
}

void Hud::_on_tut_next() {
  _snd("ui_click", 0.5);
  if (orders) orders->tut_manual_next();
}

void Hud::_on_tut_skip() {
  _snd("ui_click", 0.5);
  // Lets _update_tutorial_ui choose between the skipped and the completed ending once tut_done is
  // set.
  tut_skipped = true;
  if (orders) orders->finish_tutorial(false);
}

}  // namespace quarn
