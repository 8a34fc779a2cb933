#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/gl_context.h"
#include "platform/sdl_input.h"

struct SDL_Window;

namespace quarn {

class Tree;

// The game's one window: SDL2 with an OpenGL 3.3 core context, feeding its events to the tree.
class Window {
 public:
  struct Options {
    std::string title = "quarn";
    int width = 1280;
    int height = 720;
    bool vsync = true;
  };

  // Nothing, with the reason, when no display is available or the context cannot be made.
  static std::unique_ptr<Window> open(const Options& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  GlContext& gl() { return *gl_; }
  glm::ivec2 pixel_size() const { return gl_->size(); }

  // Hands every pending event to the tree.
  void poll(Tree& tree);
  // Polls, steps and presents frames until the tree asks to quit; returns its exit code.
  int run(Tree& tree);

 private:
  Window() = default;
  double refresh_rate() const;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<GlContext> gl_;
  SdlInput input_;
};

}  // namespace quarn
