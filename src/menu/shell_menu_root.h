/*
 * Declares the adapter that lets the menu drive the shell's Root through the MenuRoot interface,
 * holding nothing but a reference to it.
 */
#pragma once

#include "menu/menu_root.h"

namespace quarn {

// A forward declaration is enough for a reference member, and it keeps the shell's header out of
// the menu's includes.
class Root;

// The shell's root object as the menu's `main_node`.
class ShellMenuRoot : public MenuRoot {
 public:
  explicit ShellMenuRoot(Root& root) : root_(root) {}

  std::string map_choice() const override;
  void set_shake_enabled(bool on) override;
  void open_announcements() override;
  void open_online_lobby(std::string_view action) override;
  void start_tutorial() override;
  void set_match_team_sides(const std::vector<std::string>& sides) override;
  void set_world_match_mode(bool on) override;
  void start_battle(std::string_view side) override;
  bool is_map_selected() const override;
  void change_map(std::string_view id) override;
  ShellWorld* world() const override;
  void apply_post_fx(const ShellWorldStyle& style) override;

 private:
  // Not owned: the Root must outlive this adapter.
  Root& root_;
};

}  // namespace quarn
