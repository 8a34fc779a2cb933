/*
 * Hands HUD calls on to the shell's Root and keeps no state of its own. Box mode and the camera
 * focus are read straight from Root's fields, but moving the focus goes through set_camera_focus,
 * not the fields.
 */
#include "hud/shell_hud_root.h"

#include "shell/root.h"

namespace quarn {

void ShellHudRoot::restart_battle() {
  root_.restart_battle();
}

void ShellHudRoot::return_to_menu() {
  root_.return_to_menu();
}

bool ShellHudRoot::box_mode() const {
  return root_.box_mode;
}

void ShellHudRoot::set_box_mode(bool on) {
  root_.box_mode = on;
}

const std::map<int, glm::vec2>& ShellHudRoot::touches() const {
  return root_.touches();
}

void ShellHudRoot::reset_camera_view() {
  root_.reset_camera_view();
}

double ShellHudRoot::cam_tx() const {
  return root_.cam_tx;
}

double ShellHudRoot::cam_tz() const {
  return root_.cam_tz;
}

void ShellHudRoot::set_camera_focus(double x, double z) {
  root_.set_camera_focus(x, z);
}

void ShellHudRoot::cam_apply_btn(int index) {
  root_.cam_apply_btn(index);
}

}  // namespace quarn
