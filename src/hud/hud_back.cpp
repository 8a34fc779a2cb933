// The back chain: each back request undoes the innermost HUD state.

#include "hud/hud.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/panel.h"
#include "sim/game.h"

namespace quarn {

// Tests the HUD states in a fixed order and undoes the first that applies, so one back request
// takes one step. True means the request was used up here; false leaves it to the caller. Pending
// orders come before open panels, and cancelling one reopens the panel it was started from.
bool Hud::handle_back() {
  if (!game || !orders) return false;
  if (pause_overlay->visible()) {
    pause_overlay->hide();
    return true;
  }
  // The root returns to the menu.
  if (end_overlay->visible()) return false;
  if (support_plot_panel->visible() || game->pending_support) {
    _on_support_abort();
    _open_side_panel(*support_panel, false);
    return true;
  }
  if (game->pending_air) {
    orders->cancel_pending_air();
    _open_side_panel(*air_panel);
    return true;
  }
  if (!game->pending_strike_type.empty()) {
    orders->cancel_pending_strike();
    _open_side_panel(*deploy_panel);
    return true;
  }
  if (!game->pending_fort.empty()) {
    orders->cancel_pending_fort();
    _open_side_panel(*deploy_panel);
    return true;
  }
  if (support_panel->visible()) {
    // With a fire source chosen, the first request steps back from it and the next hides the
    // panel.
    if (!sup_sel.empty()) {
      _on_support_back();
    } else {
      support_panel->hide();
    }
    _update_top_button_styles();
    return true;
  }
  if (air_panel->visible()) {
    if (game->air && !game->air->selected_id().empty()) {
      orders->deselect_air();
      _rebuild_air_list();
    } else {
      air_panel->hide();
    }
    _update_top_button_styles();
    return true;
  }
  if (deploy_panel->visible()) {
    _close_side_panel(*deploy_panel);
    return true;
  }
  return false;
}

}  // namespace quarn
