// Panel motion and the entrance animation, all through the interface's motion library.

#include "hud/hud.h"
#include "platform/tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "shell/ui_motion.h"

namespace quarn {

// Seven panels report their visibility changes to one handler, which cancels a hidden panel's
// motion and starts an entrance on a shown one. The pause and end overlays fade in while an inner
// panel pops and its column staggers; the deploy, support and air panels pop and stagger their
// lists. The battle screen's own entrance is separate: overlapping start delays make its parts
// arrive in sequence.
void Hud::_wire_panel_motion() {
  for (Control* panel :
       std::initializer_list<Control*>{deploy_panel, support_panel, air_panel, support_plot_panel, tut_panel,
                                       pause_overlay, end_overlay}) {
    panel->visibility_changed_signal.connect(this, [this, panel] { _on_panel_visibility_changed(*panel); });
  }
}

void Hud::_on_panel_visibility_changed(Control& panel) {
  const bool overlay = &panel == pause_overlay || &panel == end_overlay;
  // For a panel that is not an overlay this holds end_panel, so it may be used only where overlay
  // is true.
  Panel* centred = &panel == pause_overlay ? pause_panel : end_panel;
  if (!panel.is_visible_in_tree()) {
    UIMotion::cancel(&panel);
    if (overlay) UIMotion::cancel(centred);
    return;
  }
  if (overlay) {
    UIMotion::cancel(&panel);
    UIMotion::fade_in(&panel, 0.2);
    UIMotion::pop_in(centred, 0.28, 0.93f, 0.03, 0.0f);
    UIMotion::stagger_in(&panel == pause_overlay ? pause_column : end_column, 6, 0.03, 0.22, 0.97f, 0.06);
    return;
  }
  UIMotion::pop_in(&panel, 0.26, 0.955f, 0.0, 0.0f);
  // The plot and tutorial panels have no list, so they get null and just the pop.
  VBox* list = &panel == deploy_panel    ? deploy_list
               : &panel == support_panel ? support_list
               : &panel == air_panel     ? air_list
                                         : nullptr;
  if (list) _animate_row_children(*list, 10, 0.025, 0.22, 0.97f);
}

void Hud::_animate_row_children(Control& container, int max_n, double step, double dur, float from_scale) {
  if (!tree()) return;
  // At the end of the frame, once the rows of a rebuild are all in place.
  const Ref<Node> rows(&container);
  tree()->call_deferred(rows, [rows, max_n, step, dur, from_scale] {
    UIMotion::stagger_in(rows, max_n, step, dur, from_scale);
  });
}

void Hud::play_enter_animation() {
  UIMotion::pop_in(info_panel, 0.34, 0.955f, 0.03);
  UIMotion::pop_in(info_column, 0.22, 0.98f, 0.07);
  if (sel_panel->visible()) UIMotion::pop_in(sel_panel, 0.32, 0.965f, 0.1);
  // Counts visible buttons, so a hidden one leaves no gap in the rhythm: with share_btn hidden,
  // box_btn starts at 0.05 and start_btn at 0.085.
  int shown = 0;
  for (Button* button : {box_btn, share_btn, start_btn, deploy_btn, support_btn, air_btn}) {
    if (!button->visible()) continue;
    UIMotion::pop_in(button, 0.26, 0.9f, 0.05 + 0.035 * shown);
    ++shown;
  }
  UIMotion::pop_in(cam_pad, 0.3, 0.92f, 0.12);
  UIMotion::pop_in(cam_reset_btn, 0.28, 0.92f, 0.16);
  UIMotion::pop_in(minimap, 0.3, 0.93f, 0.14);
  UIMotion::fade_in(hint_bar, 0.28, 0.18);
}

}  // namespace quarn
