#pragma once

#include <glm/vec2.hpp>
#include <map>

namespace quarn {

// What the HUD asks of the root object (`main_node`): the match flow, the box-select flag, the
// fingers on the screen and the orbit camera. The game hands it the shell's root; tests hand it a recording stand-in.
class HudRoot {
 public:
  virtual ~HudRoot() = default;

  virtual void restart_battle() = 0;
  virtual void return_to_menu() = 0;
  virtual bool box_mode() const = 0;
  virtual void set_box_mode(bool on) = 0;
  // Fingers now down, by index.
  virtual const std::map<int, glm::vec2>& touches() const = 0;
  virtual void reset_camera_view() = 0;
  // The camera's target point on the ground, m.
  virtual double cam_tx() const = 0;
  virtual double cam_tz() const = 0;
  // Moves the camera target there (the root keeps it inside the map and off water).
  virtual void set_camera_focus(double x, double z) = 0;
  // A camera pad button's action, 0..5.
  virtual void cam_apply_btn(int index) = 0;
};

}  // namespace quarn
