/*
 * Turns a left press on the control into its `pressed` signal, leaving releases, other buttons and
 * other events unmarked.
 */
#include "menu/flag_half.h"

#include "platform/input_event.h"

namespace quarn {

FlagHalf::FlagHalf(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Stop); }

void FlagHalf::gui_input(InputEvent& event) {
  const auto* mouse = event.as<MouseButtonEvent>();
  if (!mouse || mouse->button != MouseButton::Left || !mouse->pressed) return;
  event.handled = true;
  pressed.emit();
}

}  // namespace quarn
