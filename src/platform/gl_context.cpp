/*
 * Makes a GL context through one of three backends and hides the difference behind `backend_`.
 * Creation ends with the context current and, when offscreen, with its framebuffer bound and
 * sized. From then on `framebuffer_` decides what counts as the screen: a non-zero id means the
 * offscreen target, and size, viewport and pixel reads follow from it. The destructor undoes the
 * steps of whichever backend was used, and GL calls here act on whatever context is current on the
 * calling thread.
 */
#include "platform/gl_context.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <fmt/format.h>

#include <algorithm>

namespace quarn {

namespace {

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// One EGL display for the whole process: terminating it would pull it from under every other
// context made on it.
EGLDisplay surfaceless_display(std::string* error) {
  // The outcome of the first attempt is kept for the life of the process, so a failure is final
  // too and later calls report it without asking EGL again.
  static EGLDisplay display = EGL_NO_DISPLAY;
  static bool tried = false;
  if (tried) {
    if (display == EGL_NO_DISPLAY) set_error(error, "EGL surfaceless display unavailable");
    return display;
  }
  tried = true;
  // Asking without a display queries the client extensions, which can be read before any display
  // exists.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    set_error(error, "EGL has no surfaceless platform");
    return EGL_NO_DISPLAY;
  }
  EGLDisplay candidate =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, nullptr, nullptr)) {
    set_error(error, fmt::format("EGL surfaceless display failed (0x{:x})", eglGetError()));
    return EGL_NO_DISPLAY;
  }
  // Stored only after eglInitialize has succeeded, so callers that get a display can use it at
  // once.
  display = candidate;
  return display;
}

// Returns a context that is already current, or EGL_NO_CONTEXT with the reason in `error`. The
// support checks come before creation, so only a failed eglMakeCurrent leaves a context to
// destroy.
EGLContext create_egl_context(std::string* error) {
  EGLDisplay display = surfaceless_display(error);
  if (display == EGL_NO_DISPLAY) return EGL_NO_CONTEXT;
  if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
    set_error(error, "EGL cannot make a context current without a surface");
    return EGL_NO_CONTEXT;
  }
  // EGL starts each thread with OpenGL ES as its bound API, so eglCreateContext would otherwise
  // not make a desktop context.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    set_error(error, "EGL has no desktop OpenGL");
    return EGL_NO_CONTEXT;
  }
  // EGL_SURFACE_TYPE defaults to the window bit; the 0 drops that demand, which a display without
  // surfaces may not meet.
  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  const bool configless = epoxy_has_egl_extension(display, "EGL_KHR_no_config_context");
  // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, hence the
  // second test.
  if (!configless && (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count < 1)) {
    set_error(error, "EGL has no OpenGL config");
    return EGL_NO_CONTEXT;
  }
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                       3,
                                       EGL_CONTEXT_MINOR_VERSION,
                                       3,
                                       EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                       EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                       EGL_NONE};
  EGLContext context =
      eglCreateContext(display, configless ? EGL_NO_CONFIG_KHR : config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) {
    set_error(error, fmt::format("EGL could not create an OpenGL 3.3 core context (0x{:x})", eglGetError()));
    return EGL_NO_CONTEXT;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    set_error(error, fmt::format("EGL could not make the context current (0x{:x})", eglGetError()));
    eglDestroyContext(display, context);
    return EGL_NO_CONTEXT;
  }
  return context;
}

std::string sdl_error(const char* what) {
  return fmt::format("{}: {}", what, SDL_GetError());
}

}  // namespace

void GlContext::prepare_window_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// The window stays the caller's, since `owns_window_` remains false. It must outlive the context,
// because the destructor makes the context current on it once more.
std::unique_ptr<GlContext> GlContext::create_for_window(SDL_Window* window, std::string* error) {
  SDL_GLContext sdl_context = SDL_GL_CreateContext(window);
  if (!sdl_context) {
    set_error(error, sdl_error("OpenGL 3.3 core context"));
    return nullptr;
  }
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<GlContext> context(new GlContext());
  context->backend_ = Backend::Window;
  context->window_ = window;
  context->sdl_context_ = sdl_context;
  context->make_current();
  return context;
}

std::unique_ptr<GlContext> GlContext::create_offscreen(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    set_error(error, fmt::format("offscreen size {}x{} is empty", width, height));
    return nullptr;
  }
  std::unique_ptr<GlContext> context(new GlContext());
  // EGL's reason is held apart from `error`: a fallback that works leaves no message from the
  // failed attempt, and a double failure reports both.
  std::string egl_error;
  if (EGLContext egl = create_egl_context(&egl_error); egl != EGL_NO_CONTEXT) {
    context->backend_ = Backend::Egl;
    context->egl_context_ = egl;
  } else {
    // SDL picks its video driver during initialisation, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      set_error(error, egl_error + "; " + sdl_error("SDL offscreen video"));
      return nullptr;
    }
    prepare_window_attributes();
    SDL_Window* window =
        SDL_CreateWindow("quarn", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext sdl_context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!sdl_context) {
      set_error(error, egl_error + "; " + sdl_error("SDL offscreen context"));
      // The members are not filled in yet, so the destructor would not release the window or the
      // video subsystem; both are given back here.
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    context->backend_ = Backend::SdlOffscreen;
    context->window_ = window;
    context->owns_window_ = true;
    context->sdl_context_ = sdl_context;
    context->make_current();
  }
  if (!context->create_framebuffer(width, height, error)) return nullptr;
  return context;
}

// Attaches a colour and a depth-stencil renderbuffer. The ids go straight into members, so after a
// failure the destructor frees whatever was made.
bool GlContext::create_framebuffer(int width, int height, std::string* error) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colour_buffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_buffer_);
  glGenRenderbuffers(1, &depth_buffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH32F_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    set_error(error, fmt::format("offscreen framebuffer incomplete (0x{:x})", status));
    return false;
  }
  // Must be set before bind_screen(), which takes its viewport from size() and would otherwise set
  // it to 0x0.
  fb_width_ = width;
  fb_height_ = height;
  bind_screen();
  return true;
}

// GL ids mean something only within their context, so this one is made current before deleting;
// otherwise the same numbers could name objects of another context.
GlContext::~GlContext() {
  make_current();
  if (framebuffer_) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_buffer_);
    glDeleteRenderbuffers(1, &depth_buffer_);
  }
  if (backend_ == Backend::Egl) {
    EGLDisplay display = surfaceless_display(nullptr);
    // EGL puts off destroying a context that is still current, so it is released first. The
    // display stays initialised for other contexts.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(egl_context_));
    return;
  }
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdl_context_));
  // Only the SDL offscreen path gets here with an owned window, and it also holds a reference on
  // the video subsystem.
  if (owns_window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GlContext::make_current() {
  if (backend_ == Backend::Egl) {
    eglMakeCurrent(surfaceless_display(nullptr), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(egl_context_));
  } else {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdl_context_));
  }
}

void GlContext::present() {
  if (backend_ == Backend::Window) {
    SDL_GL_SwapWindow(window_);
  } else {
    // Without a window there are no buffers to swap, so this waits until the GL has carried out
    // the commands issued so far.
    glFinish();
  }
}

glm::ivec2 GlContext::size() const {
  if (offscreen()) return {fb_width_, fb_height_};
  glm::ivec2 drawable{0, 0};
  // This is in pixels, which on a high-density screen can exceed the window size: an 800x600
  // window may have a 1600x1200 drawable.
  SDL_GL_GetDrawableSize(window_, &drawable.x, &drawable.y);
  return drawable;
}

void GlContext::bind_screen() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width(), height());
}

// GL returns the bottom row first, so the rows are copied into a second buffer in reverse.
std::vector<std::uint8_t> GlContext::read_pixels() {
  const int w = width();
  const int h = height();
  const auto row_bytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> bottom_up(row_bytes * static_cast<std::size_t>(h));
  // Changes the read binding alone, so the current draw target is kept.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // An alignment of 8 would pad the 12-byte rows of a 3-pixel-wide image to 16 and write past the
  // buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<std::uint8_t> top_down(bottom_up.size());
  for (int row = 0; row < h; ++row) {
    // With h = 3, output rows 0, 1 and 2 come from rows 2, 1 and 0.
    const auto from = static_cast<std::size_t>(h - 1 - row) * row_bytes;
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>(from), row_bytes,
                top_down.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * row_bytes));
  }
  return top_down;
}

std::string GlContext::description() const {
  const char* backend = backend_ == Backend::Egl            ? "EGL surfaceless"
                        : backend_ == Backend::SdlOffscreen ? "SDL offscreen"
                                                            : "SDL window";
  // glGetString gives null when it fails, for instance with no context current.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return fmt::format("{}, {}", backend, renderer ? renderer : "unknown renderer");
}

}  // namespace quarn
