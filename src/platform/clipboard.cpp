/*
 * Each call chooses anew between SDL and the process store, so text is not carried from one to the
 * other when a window opens or closes.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include <mutex>

namespace quarn {

namespace {

std::mutex store_mutex;
std::string store;

// SDL tracks the current GL window per thread.
bool system_clipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentWindow() != nullptr; }

}  // namespace

void set_clipboard_text(std::string_view text) {
  const std::string copy(text);
  if (system_clipboard() && SDL_SetClipboardText(copy.c_str()) == 0) return;
  std::lock_guard lock(store_mutex);
  store = copy;
}

std::string clipboard_text() {
  if (system_clipboard()) {
    char* held = SDL_GetClipboardText();
    std::string text = held ? held : "";
    SDL_free(held);
    return text;
  }
  std::lock_guard lock(store_mutex);
  return store;
}

}  // namespace quarn
