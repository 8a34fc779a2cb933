// The fire-support and air panels as side panels: opening, closing, stepping back and cancelling the
// armed requests they own. Their lists' rows belong to those panels' own code.

#include "hud/hud.h"
#include "platform/tree.h"
#include "platform/ui/flow_box.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "shell/ui_motion.h"
#include "sim/game.h"

namespace quarn {

void Hud::_clear_rows(Control& list) {
  // Freed at the end of the frame: a row's own press may be what asked for the rebuild.
  for (const auto& child : list.children()) {
    // Hidden right away, because the child stays in the list until it is freed and would otherwise
    // show beside the new rows.
    child->hide();
    child->queue_free();
  }
}

Label* Hud::_add_list_label(VBox& list, std::string text, int size, Color color) {
  Label* label = list.add_child(_mk_label(std::move(text), size, color));
  label->set_autowrap(true);
  return label;
}

FlowBox* Hud::_add_list_row(VBox& list) {
  auto* row = list.add_child(std::make_unique<FlowBox>());
  row->set_separation(6.0f);
  row->set_mouse_filter(MouseFilter::Ignore);
  return row;
}

Button* Hud::_add_row_button(Control& row, std::string text) {
  Button* button = row.add_child(std::make_unique<Button>(std::move(text)));
  _style_button(*button, {0.0f, 30.0f}, 13);
  return button;
}

// Sets the offset now and, when there is a tree, once more in a deferred call, so that it also
// holds after a rebuild in the same frame. The deferred part goes through a Ref and does nothing
// if the scroll is gone.
void Hud::_restore_scroll_later(Scroll& scroll, float offset) {
  scroll.set_scroll(offset);
  if (!tree()) return;
  const Ref<Scroll> area(&scroll);
  tree()->call_deferred(area, [area, offset] {
    if (Scroll* live = area.get()) live->set_scroll(offset);
  });
}

// Hides the other two side panels first, so one is open at a time, and rebuilds the list on each
// opening. keep_scroll matters only to the support list.
void Hud::_open_side_panel(Panel& panel, bool keep_scroll) {
  for (Panel* other : {deploy_panel, support_panel, air_panel}) {
    if (other != &panel) other->hide();
  }
  panel.show();
  if (&panel == deploy_panel) {
    _rebuild_deploy_list();
  } else if (&panel == support_panel) {
    _rebuild_support_list(keep_scroll);
  } else {
    _rebuild_air_list();
  }
  _update_top_button_styles();
}

void Hud::_close_side_panel(Panel& panel) {
  panel.hide();
  _update_top_button_styles();
}

// The order of the tests matters: an armed request is cancelled first and the list reopened, next
// an open panel is closed, and only then is the panel opened afresh.
void Hud::_on_support_toggle() {
  if (!game || !orders || game->ended) return;
  _snd("ui_click", 0.5);
  if (game->pending_support) {
    orders->cancel_pending_support();
    support_plot_panel->hide();
    _flash("已取消火力支援请求");
    _open_side_panel(*support_panel, false);
    return;
  }
  if (support_panel->visible()) {
    _close_side_panel(*support_panel);
    return;
  }
  // Opening drops the requests armed by other tools; a pending support request was already handled
  // above.
  orders->cancel_pending_air();
  orders->cancel_pending_strike();
  orders->cancel_pending_fort();
  _open_side_panel(*support_panel, true);
}

void Hud::_close_with_motion(Panel& panel) {
  _snd("ui_click", 0.5);
  // The button styles are refreshed from the callback given to close_panel, whereas
  // _close_side_panel hides the panel and refreshes them directly.
  UIMotion::close_panel(&panel, 0.14, [this] { _update_top_button_styles(); });
}

void Hud::_on_support_close() {
  _close_with_motion(*support_panel);
}

void Hud::_on_support_back() {
  _snd("ui_click", 0.5);
  // Cleared before the rebuild, which then starts without the earlier choice and without keeping
  // the scroll position.
  sup_sel.clear();
  _rebuild_support_list(false);
}

// Cancels as _on_support_toggle does for an armed request, but leaves the side panel as it is.
void Hud::_on_support_abort() {
  _snd("ui_click", 0.5);
  if (orders) orders->cancel_pending_support();
  support_plot_panel->hide();
  _flash("已取消火力支援请求");
}

// Follows the same three steps as _on_support_toggle, for the air request and panel.
void Hud::_on_air_toggle() {
  if (!game || !orders || game->ended) return;
  _snd("ui_click", 0.5);
  if (game->pending_air) {
    orders->cancel_pending_air();
    _flash("已取消空军出击");
    _open_side_panel(*air_panel);
    return;
  }
  if (air_panel->visible()) {
    _close_side_panel(*air_panel);
    return;
  }
  // The plot panel goes with the support request cancelled below; left visible, it would stand for
  // a request that is no longer armed.
  support_plot_panel->hide();
  orders->cancel_pending_strike();
  orders->cancel_pending_fort();
  orders->cancel_pending_support();
  _open_side_panel(*air_panel);
}

void Hud::_on_air_close() {
  _close_with_motion(*air_panel);
}

}  // namespace quarn
