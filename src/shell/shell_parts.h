#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/result.h"

#include "shell/boot_screens.h"
#include "shell/shell_effects.h"
#include "shell/shell_hud.h"
#include "shell/shell_lobby.h"
#include "shell/shell_menu.h"
#include "shell/shell_net.h"
#include "shell/shell_world.h"
#include "sim/battle_services.h"

namespace quarn {

class Mixer;
class Root;

// What the root hosts, made by the layers above the shell and filled in by main(). The world factory is
// required; every other factory may be empty: the root then runs without the part (without unit models,
// the battle runs with no models).
struct ShellParts {
  std::function<std::unique_ptr<ShellWorld>()> make_world;
  std::function<std::unique_ptr<ShellEffects>()> make_effects;
  std::function<std::unique_ptr<UnitModelFactory>()> make_unit_models;
  std::function<std::unique_ptr<ShellHud>()> make_hud;
  std::function<std::unique_ptr<ShellMenu>()> make_menu;
  std::function<std::unique_ptr<ShellLobby>()> make_lobby;
  std::function<std::unique_ptr<ShellNet>()> make_net;
  std::function<std::unique_ptr<SplashScreen>()> make_splash;
  std::function<std::unique_ptr<LoadingScreen>()> make_loading_screen;

  // Opens a link in the system browser; empty: the platform's open_url.
  std::function<Result(std::string_view)> open_url;

  // The process's mixer, which every scene's sound node plays through; none: the game is silent.
  Mixer* mixer = nullptr;

  // Check runs the root hosts on its assembled scene; each returns the program's exit status.
  std::function<int(Root&)> run_simtest;
  std::function<int(Root&)> run_menutest;
};

}  // namespace quarn
