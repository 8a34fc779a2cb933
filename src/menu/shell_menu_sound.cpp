/*
 * Passes the menu's sound requests on to the shell's SoundNode and reads the volumes back from it
 * by key.
 */
#include "menu/shell_menu_sound.h"

#include "shell/sound_node.h"

namespace quarn {

void ShellMenuSound::play(std::string_view name, double volume) { sound_.play(name, volume); }

void ShellMenuSound::set_enabled(bool on) { sound_.set_enabled(on); }

// Writes the flag alone, without going through the node's set_enabled().
void ShellMenuSound::set_enabled_flag(bool on) { sound_.enabled = on; }

void ShellMenuSound::set_volume(std::string_view key, double value) { sound_.apply_volume(key, value); }

void ShellMenuSound::save_volumes() { sound_.save_volumes(); }

// Keys match exactly, including case. An unknown key gives nullopt, which a caller can tell apart
// from a volume of 0.
std::optional<double> ShellMenuSound::volume(std::string_view key) const {
  const SoundVolumes& vols = sound_.vols();
  if (key == "master") return vols.master;
  if (key == "music") return vols.music;
  if (key == "sfx") return vols.sfx;
  if (key == "ambience") return vols.ambience;
  return std::nullopt;
}

void ShellMenuSound::update_ambience(std::string_view map_id, std::string_view time_preset) {
  sound_.update_ambience(map_id, time_preset);
}

}  // namespace quarn
