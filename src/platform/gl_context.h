#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace quarn {

// An OpenGL 3.3 core context, either on an SDL window or without any display. A headless context
// renders into an offscreen framebuffer of a fixed size that stays bound as the default target, so
// tests can draw and read the pixels back.
class GlContext {
 public:
  // Sets the SDL attributes a window needs before SDL_CreateWindow (with SDL_WINDOW_OPENGL).
  static void prepare_window_attributes();
  // A context on a window created after prepare_window_attributes(); made current.
  static std::unique_ptr<GlContext> create_for_window(SDL_Window* window, std::string* error = nullptr);
  // A headless context with an offscreen framebuffer of the given size; made current. Tries EGL
  // surfaceless (Mesa) first, then SDL's offscreen video driver.
  static std::unique_ptr<GlContext> create_offscreen(int width, int height, std::string* error = nullptr);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void make_current();
  // Shows the frame on a window; finishes the drawing of an offscreen context.
  void present();

  bool offscreen() const { return framebuffer_ != 0; }
  // Size of what is drawn: the window's drawable size or the offscreen framebuffer's.
  glm::ivec2 size() const;
  int width() const { return size().x; }
  int height() const { return size().y; }
  // The framebuffer that stands for the screen: 0 on a window, the offscreen one otherwise.
  GLuint screen_framebuffer() const { return framebuffer_; }
  // Binds the screen framebuffer and sets the viewport to its full size.
  void bind_screen();

  // RGBA8 pixels of the screen framebuffer, rows from the top down.
  std::vector<std::uint8_t> read_pixels();
  // "EGL surfaceless", "SDL offscreen" or "SDL window", then the GL renderer's name.
  std::string description() const;

 private:
  enum class Backend { Window, Egl, SdlOffscreen };
  GlContext() = default;
  bool create_framebuffer(int width, int height, std::string* error);

  Backend backend_ = Backend::Window;
  SDL_Window* window_ = nullptr;
  bool owns_window_ = false;
  void* sdl_context_ = nullptr;
  void* egl_context_ = nullptr;
  GLuint framebuffer_ = 0;
  GLuint colour_buffer_ = 0;
  GLuint depth_buffer_ = 0;
  int fb_width_ = 0;
  int fb_height_ = 0;
};

}  // namespace quarn
