#include <SDL_keycode.h>
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/tree.h"
#include "platform/window.h"

namespace {

struct Options {
  bool help = false;
  std::vector<std::string> unknown;
};

// Options count the same before and after a "--" separator.
Options read_options() {
  Options options;
  for (const auto* list : {&quarn::command_line_args(), &quarn::command_line_user_args()}) {
    for (const auto& arg : *list) {
      if (arg == "--help" || arg == "-h") {
        options.help = true;
      } else {
        options.unknown.push_back(arg);
      }
    }
  }
  return options;
}

constexpr const char* kUsage =
    "usage: quarn [--help]\n"
    "Opens the game window; close it or press Escape to quit.\n";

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
    fmt::print(stderr, "quarn: unknown option {}\n{}", options.unknown.front(), kUsage);
    return 2;
  }
  if (options.help) {
    fmt::print("{}", kUsage);
    return 0;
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
