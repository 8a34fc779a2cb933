#pragma once

#include <string>

#include "platform/ui/control.h"

namespace quarn {

class MapData;
class Root;
class SoundNode;

struct MenuContext {
  const MapData* map_data = nullptr;
  Root* main_node = nullptr;
  SoundNode* audio = nullptr;
};

// The main menu as the root hosts it: a screen on the UI layer, shown while no battle runs.
class ShellMenu : public Control {
 public:
  ShellMenu() { set_name("Menu"); }

  virtual void set_context(const MenuContext& context) = 0;
  // The current screen; "main" is the main screen.
  virtual std::string screen() const = 0;
  virtual void show_screen(const std::string& name) = 0;
  // True when the open pre-match screen took the back request.
  virtual bool handle_back() = 0;
};

}  // namespace quarn
