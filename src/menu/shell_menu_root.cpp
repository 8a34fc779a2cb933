/*
 * Forwards the menu's requests to the shell's Root, so menu code needs just the MenuRoot
 * interface. Calls that act go to Root's own methods, while the shake, team side and world match
 * settings are written straight into its fields. No state is cached here, so reads follow Root's
 * current values.
 */
#include "menu/shell_menu_root.h"

#include "shell/root.h"

namespace quarn {

std::string ShellMenuRoot::map_choice() const { return root_.map_choice; }

void ShellMenuRoot::set_shake_enabled(bool on) { root_.shake_enabled = on; }

void ShellMenuRoot::open_announcements() { root_.open_announcements(); }

void ShellMenuRoot::open_online_lobby(std::string_view action) { root_.open_online_lobby(action); }

void ShellMenuRoot::start_tutorial() { root_.start_tutorial(); }

void ShellMenuRoot::set_match_team_sides(const std::vector<std::string>& sides) { root_.match_team_sides = sides; }

void ShellMenuRoot::set_world_match_mode(bool on) { root_.world_match_mode = on; }

void ShellMenuRoot::start_battle(std::string_view side) { root_.start_battle(side); }

// Asked of the class and not of root_, so the answer does not depend on which Root this adapter
// holds.
bool ShellMenuRoot::is_map_selected() const { return Root::is_map_selected(); }

void ShellMenuRoot::change_map(std::string_view id) { root_.change_map(id); }

ShellWorld* ShellMenuRoot::world() const { return root_.world; }

void ShellMenuRoot::apply_post_fx(const ShellWorldStyle& style) { root_._apply_post_fx(style); }

}  // namespace quarn
