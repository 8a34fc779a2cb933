/*
 * Turns the command line into one of three runs: a direct check run, a hosted check without a
 * window, or the game in its window. Bad options, a help request and a problem with the data
 * folder end the program before any of them starts. The hosted check and the game build the same
 * Root scene from the same set of factories; the difference is who drives the tree, a fixed-step
 * loop or the window. Exit code 2 stands for a call or set-up that cannot work, and 1 for a window
 * that did not open.
 */
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "checks/check_run.h"
#include "checks/menu_check.h"
#include "checks/sim_check.h"
#include "core/files.h"
#include "hud/hud.h"
#include "menu/menu.h"
#include "models/unit_mesh.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "platform/window.h"
#include "shell/boot_loading_screen.h"
#include "shell/frame_painter.h"
#include "shell/root.h"
#include "shell/start_options.h"
#include "shell/studio_splash.h"
#include "shell/world_map_view.h"
#include "world/vfx.h"
#include "world/world.h"

namespace {

// Arguments sorted by read_options: args holds only known check options, and whatever is neither
// one of those nor a help request lands in unknown.
struct Options {
  bool help = false;
  std::vector<std::string> args;
  std::vector<std::string> unknown;
};

bool is_check_option(const std::string& arg) {
  for (const std::string_view option : quarn::CHECK_OPTIONS) {
    if (arg == option) return true;
  }
  return false;
}

// Options count the same before and after a "--" separator.
Options read_options() {
  Options options;
  // The loop goes over the addresses of the two lists, so neither is copied.
  for (const auto* list : {&quarn::command_line_args(), &quarn::command_line_user_args()}) {
    for (const auto& arg : *list) {
      if (arg == "--help" || arg == "-h") {
        options.help = true;
      } else if (is_check_option(arg)) {
        options.args.push_back(arg);
      } else {
        options.unknown.push_back(arg);
      }
    }
  }
  return options;
}

std::string usage() {
  std::string text = "usage: quarn [--help]";
  for (const std::string_view option : quarn::CHECK_OPTIONS) text += fmt::format(" [{}]", option);
  text +=
      "\nOpens the game window; close it or press Escape on the menu to quit.\n"
      "A check-run option runs its checks instead and exits with 1 when one failed.\n";
  return text;
}

// The parts the root hosts; each layer registers its factory here as it is built.
quarn::ShellParts make_parts() {
  quarn::ShellParts parts;
  parts.make_net = [] { return std::make_unique<quarn::Net>(); };
  parts.make_lobby = [] { return std::make_unique<quarn::OnlineUi>(); };
  parts.make_world = [] { return std::make_unique<quarn::World>(); };
  parts.make_effects = [] { return std::make_unique<quarn::Vfx>(); };
  parts.make_hud = [] { return std::make_unique<quarn::Hud>(); };
  parts.make_menu = [] {
    // The menu gets a factory of its own for the map view, not a finished view.
    return std::make_unique<quarn::Menu>([] { return std::make_unique<quarn::WorldMapView>(); });
  };
  parts.make_unit_models = [] { return std::make_unique<quarn::UnitMesh>(); };
  parts.make_loading_screen = [] { return std::make_unique<quarn::BootLoadingScreen>(); };
  parts.make_splash = [] { return std::make_unique<quarn::StudioSplash>(); };
  parts.run_simtest = quarn::run_simtest;
  parts.run_menutest = quarn::run_menutest;
  return parts;
}

// A hosted check run on a scene without a window: the root runs it from its start-up and quits.
int run_headless(const quarn::StartOptions& start) {
  // The whole run happens inside the callback, so the tree and its scene are gone before
  // in_check_user_folder returns.
  return quarn::in_check_user_folder([&] {
    const quarn::ShellParts parts = make_parts();
    quarn::ScreenSettings screen;
    // Declared after the parts and the screen settings that Root is built from, so it is destroyed
    // before them.
    quarn::Tree tree;
    // No window supplies a size here, so layout works on a fixed 1280 by 720.
    tree.set_viewport_size({1280.0f, 720.0f});
    tree.set_layout_hook([](quarn::Tree& t) { quarn::CanvasScene::layout(*t.root(), t.viewport_size()); });
    tree.set_scene(std::make_unique<quarn::Root>(parts, screen, start));
    while (!tree.quit_requested()) tree.step(1.0 / 60.0);
    return tree.exit_code();
  });
}

}  // namespace

int main(int argc, char** argv) {
  quarn::limit_heap_arenas();
  quarn::set_command_line(argc, argv);
  const Options options = read_options();
  // Tested before help, so a call with both --help and an unknown option reports the option and
  // returns 2.
  if (!options.unknown.empty()) {
    fmt::print(stderr, "quarn: unknown option {}\n{}", options.unknown.front(), usage());
    return 2;
  }
  if (options.help) {
    fmt::print("{}", usage());
    return 0;
  }
  // Before anything else starts and prints, SDL included.
  if (const auto problem = quarn::data_dir_problem()) {
    fmt::print(stderr, "quarn: {}\n", *problem);
    return 2;
  }
  const quarn::StartOptions start(options.args);
  if (const auto check = start.check_option()) {
    // Options with a check run of their own are done here and need no scene. Of the rest, only
    // --splashtest goes on to open a window; the others run headless.
    if (const quarn::CheckRun* run = quarn::find_check_run({std::string(*check)})) {
      return quarn::execute_check_run(*run, start.start_map_id());
    }
    if (*check != "--splashtest") return run_headless(start);
  }

  std::string error;
  auto window = quarn::Window::open({}, &error);
  if (!window) {
    fmt::print(stderr, "quarn: {}\n", error);
    return 1;
  }
  // The mixer and its output outlive the tree, whose sound nodes play through them.
  quarn::Mixer mixer;
  quarn::AudioOutput output(mixer);
  // A missing sound device is reported but does not stop the game.
  if (!output.open()) fmt::print(stderr, "quarn: no sound device; the game runs silent\n");
  quarn::ShellParts parts = make_parts();
  // Set only for the windowed game; the headless run leaves this field as make_parts made it.
  parts.mixer = &mixer;
  quarn::ScreenSettings screen;
  quarn::FramePainter painter(screen);
  quarn::Tree tree;
  tree.set_layout_hook([](quarn::Tree& t) { quarn::CanvasScene::layout(*t.root(), t.viewport_size()); });
  // Tree time up to which sound has been mixed. A draw at 2.00 s after one at 1.98 s passes 0.02 s
  // to the output, so the steps add up to the tree's time even when frames are uneven.
  double mixed_until = 0.0;
  tree.set_draw_hook([&](quarn::Tree& t) {
    painter.paint(t);
    // Without a device the null output advances the mixer by the frame's time.
    output.update(t.time() - mixed_until);
    mixed_until = t.time();
  });
  tree.set_scene(std::make_unique<quarn::Root>(parts, screen, start));
  return window->run(tree);
}
