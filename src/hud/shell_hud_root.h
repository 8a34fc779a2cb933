/*
 * Lets the HUD reach the shell through the HudRoot interface; Root is only declared here, so
 * including this header does not pull in the shell's own.
 */
#pragma once

#include "hud/hud_root.h"

namespace quarn {

class Root;

// The shell's root object as the HUD's `main_node`.
class ShellHudRoot : public HudRoot {
 public:
  explicit ShellHudRoot(Root& root) : root_(root) {}

  void restart_battle() override;
  void return_to_menu() override;
  bool box_mode() const override;
  void set_box_mode(bool on) override;
  const std::map<int, glm::vec2>& touches() const override;
  void reset_camera_view() override;
  double cam_tx() const override;
  double cam_tz() const override;
  void set_camera_focus(double x, double z) override;
  void cam_apply_btn(int index) override;

 private:
  // Not owned; the Root must outlive this object.
  Root& root_;
};

}  // namespace quarn
