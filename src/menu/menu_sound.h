#pragma once

#include <optional>
#include <string_view>

namespace quarn {

// What the menu asks of the sound object (`audio`). The game hands it the shell's sound node; tests
// hand it a recording stand-in.
class MenuSound {
 public:
  virtual ~MenuSound() = default;

  virtual void play(std::string_view name, double volume) = 0;
  // Switches the master bus and the music and ambience loops.
  virtual void set_enabled(bool on) = 0;
  // Only the flag that opens or closes `play`; buses and loops stay as they are.
  virtual void set_enabled_flag(bool on) = 0;
  // key: "master", "music", "sfx" or "ambience", value 0 to 1; applied at once, stored by save_volumes.
  virtual void set_volume(std::string_view key, double value) = 0;
  // Stores all four volumes in the settings file.
  virtual void save_volumes() = 0;
  // The current volume of a key; nothing for an unknown key.
  virtual std::optional<double> volume(std::string_view key) const = 0;
  virtual void update_ambience(std::string_view map_id, std::string_view time_preset) = 0;
};

}  // namespace quarn
