#pragma once

#include <fmt/format.h>

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

#include "hud/hud_root.h"

namespace quarn {

// The root object as the HUD tests see it: notes what the HUD asks of it, holds the box-select flag and
// the fingers a test puts down and a camera target that follows each focus.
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
  double cam_tx() const override { return target.x; }
  double cam_tz() const override { return target.y; }
  void set_camera_focus(double x, double z) override {
    calls.push_back(fmt::format("set_camera_focus {:.1f} {:.1f}", x, z));
    target = {x, z};
  }
  void cam_apply_btn(int index) override { calls.push_back(fmt::format("cam_apply_btn {}", index)); }

  glm::dvec2 target{10000.0, 10000.0};
};

}  // namespace quarn
