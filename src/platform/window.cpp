#include "platform/window.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/os.h"
#include "platform/tree.h"

namespace quarn {

std::unique_ptr<Window> Window::open(const Options& options, std::string* error) {
  // The system back button arrives as a key that SdlInput turns into the back request.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = fmt::format("no display available ({})", SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to a driver that shows nothing; only take it when asked for.
  const std::string driver = SDL_GetCurrentVideoDriver();
  const auto asked = environment_variable("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && asked.value_or("") != driver) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) *error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY reaches a display)";
    return nullptr;
  }
  GlContext::prepare_window_attributes();
  std::unique_ptr<Window> window(new Window());
  window->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) {
    if (error) *error = fmt::format("cannot open a window ({})", SDL_GetError());
    return nullptr;
  }
  window->gl_ = GlContext::create_for_window(window->window_, error);
  if (!window->gl_) return nullptr;
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return window;
}

Window::~Window() {
  gl_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::poll(Tree& tree) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const glm::vec2 window_size(static_cast<float>(std::max(width, 1)),
                              static_cast<float>(std::max(height, 1)));
  input_.set_window_metrics(window_size, glm::vec2(gl_->size()) / window_size);
  SDL_Event event;
  while (SDL_PollEvent(&event)) input_.dispatch(event, tree);
}

// The display's refresh rate, 60 Hz where it does not say.
double Window::refresh_rate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60.0;
}

int Window::run(Tree& tree) {
  // Where presenting does not wait for the display (no vsync, a virtual display), frames are paced
  // to its refresh rate instead, so an idle screen does not spin a core.
  const double shortest_frame = 1.0 / refresh_rate();
  double last = program_time();
  while (!tree.quit_requested()) {
    poll(tree);
    if (tree.quit_requested()) break;
    const double now = program_time();
    gl_->bind_screen();
    tree.set_viewport_size(glm::vec2(gl_->size()));
    tree.step(now - last);
    last = now;
    gl_->present();
    const double spent = program_time() - now;
    if (spent < shortest_frame) SDL_Delay(static_cast<Uint32>((shortest_frame - spent) * 1000.0));
  }
  return tree.exit_code();
}

}  // namespace quarn
