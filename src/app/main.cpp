#include <SDL_keycode.h>
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "checks/check_run.h"
#include "core/files.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "platform/window.h"

namespace {

struct Options {
  bool help = false;
  std::vector<std::string> check_runs;
  std::vector<std::string> unknown;
};

// Options count the same before and after a "--" separator.
Options read_options() {
  Options options;
  for (const auto* list : {&quarn::command_line_args(), &quarn::command_line_user_args()}) {
    for (const auto& arg : *list) {
      if (arg == "--help" || arg == "-h") {
        options.help = true;
      } else if (quarn::find_check_run({arg}) != nullptr) {
        options.check_runs.push_back(arg);
      } else {
        options.unknown.push_back(arg);
      }
    }
  }
  return options;
}

std::string usage() {
  std::string text = "usage: quarn [--help]";
  for (const quarn::CheckRun& run : quarn::check_runs()) text += fmt::format(" [{}]", run.option);
  text +=
      "\nOpens the game window; close it or press Escape to quit.\n"
      "A check-run option runs its checks without a window instead and exits with 1 when one failed.\n";
  return text;
}

// Until the game's own root exists: Escape quits.
class PlaceholderScene : public quarn::Node {
 public:
  PlaceholderScene() : Node("main") {}
  void unhandled_input(quarn::InputEvent& event) override {
    if (event.is_key_press(SDLK_ESCAPE)) {
      event.handled = true;
      tree()->quit(0);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  quarn::set_command_line(argc, argv);
  const Options options = read_options();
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
  if (const quarn::CheckRun* run = quarn::find_check_run(options.check_runs)) {
    return quarn::execute_check_run(*run);
  }

  std::string error;
  auto window = quarn::Window::open({}, &error);
  if (!window) {
    fmt::print(stderr, "quarn: {}\n", error);
    return 1;
  }
  fmt::print("quarn: {} ({}x{}). Close the window or press Escape to quit.\n", window->gl().description(),
             window->pixel_size().x, window->pixel_size().y);
  std::fflush(stdout);
  quarn::set_keep_screen_on(true);

  quarn::Tree tree;
  tree.set_scene(std::make_unique<PlaceholderScene>());
  tree.set_draw_hook([](quarn::Tree&) {
    glClearColor(0.03f, 0.035f, 0.04f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  });
  return window->run(tree);
}
