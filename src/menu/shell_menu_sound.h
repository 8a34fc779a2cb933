/*
 * Declares the adapter that serves the menu's MenuSound interface from the shell's SoundNode,
 * keeping no volumes of its own.
 */
#pragma once

#include "menu/menu_sound.h"

namespace quarn {

class SoundNode;

// The shell's sound node as the menu's `audio`.
class ShellMenuSound : public MenuSound {
 public:
  explicit ShellMenuSound(SoundNode& sound) : sound_(sound) {}

  void play(std::string_view name, double volume) override;
  void set_enabled(bool on) override;
  void set_enabled_flag(bool on) override;
  void set_volume(std::string_view key, double value) override;
  void save_volumes() override;
  std::optional<double> volume(std::string_view key) const override;
  void update_ambience(std::string_view map_id, std::string_view time_preset) override;

 private:
  // Not owned: the node must outlive this adapter.
  SoundNode& sound_;
};

}  // namespace quarn
