#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "platform/ui/control.h"

namespace quarn {

class BattleOrders;
class Camera3D;
class Game;
class MapData;
class Root;
class SoundNode;

// What the root hands the HUD before attaching it.
struct HudContext {
  const Game* game = nullptr;
  BattleOrders* orders = nullptr;
  const Camera3D* camera = nullptr;
  const MapData* map_data = nullptr;
  Root* main_node = nullptr;
  SoundNode* audio = nullptr;
};

// The battle HUD as the root hosts it: a screen on the UI layer, hidden until a battle starts.
class ShellHud : public Control {
 public:
  ShellHud() { set_name("Hud"); }

  virtual void set_context(const HudContext& context) = 0;
  // The entrance when a battle starts.
  virtual void play_enter_animation() = 0;
  // The HUD's step of the back chain: true when it closed or cancelled something.
  virtual bool handle_back() = 0;
  virtual void open_pause_panel() = 0;
  // The end screen's detail line, and every button whose text is exactly `from` retitled `to`.
  virtual void set_end_detail(std::string_view text) = 0;
  virtual void retitle_buttons(std::string_view from, std::string_view to) = 0;

  // The selection rectangle the HUD draws while active; the root keeps it in step with its own.
  bool box_active = false;
  glm::vec2 box_start{0.0f};
  glm::vec2 box_end{0.0f};
};

}  // namespace quarn
