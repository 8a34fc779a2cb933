#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

class ShellWorld;
struct ShellWorldStyle;

// What the menu asks of the root object (`main_node`). The game hands it the shell's root; tests hand
// it a recording stand-in.
class MenuRoot {
 public:
  virtual ~MenuRoot() = default;

  virtual std::string map_choice() const = 0;
  virtual void set_shake_enabled(bool on) = 0;
  virtual void open_announcements() = 0;
  // action: "" for the lobby, "match" for quick matching.
  virtual void open_online_lobby(std::string_view action) = 0;
  virtual void start_tutorial() = 0;
  // The team sides [attackers' roster side, defender's roster side, the player's deck side] and the
  // flag that makes the next start_battle use them.
  virtual void set_match_team_sides(const std::vector<std::string>& sides) = 0;
  virtual void set_world_match_mode(bool on) = 0;
  virtual void start_battle(std::string_view side) = 0;
  virtual bool is_map_selected() const = 0;
  // Writes the map into the settings file and reloads the scene.
  virtual void change_map(std::string_view id) = 0;
  // The running world, or none.
  virtual ShellWorld* world() const = 0;
  // Post-processing and 3D render scale from a world style.
  virtual void apply_post_fx(const ShellWorldStyle& style) = 0;
};

}  // namespace quarn
