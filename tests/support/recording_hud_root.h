#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

#include "hud/hud_root.h"

namespace quarn {

// The root object as the HUD tests see it: notes what the HUD asks of it, holds the box-select flag and
// the fingers a test puts down.
class RecordingHudRoot : public HudRoot {
 public:
  std::vector<std::string> calls;
  bool box = false;
  std::map<int, glm::vec2> fingers;

  void restart_battle() override { calls.push_back("restart_battle"); }
  void return_to_menu() override { calls.push_back("return_to_menu"); }
  bool box_mode() const override { return box; }
  void set_box_mode(bool on) override { box = on; }
  const std::map<int, glm::vec2>& touches() const override { return fingers; }
  void reset_camera_view() override { calls.push_back("reset_camera_view"); }
};

}  // namespace quarn
