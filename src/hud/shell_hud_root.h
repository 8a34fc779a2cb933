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

 private:
  Root& root_;
};

}  // namespace quarn
