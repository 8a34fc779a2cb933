/*
 * Translates SDL events into calls on a Tree: close, back, and touch, mouse, wheel, key and text
 * input. Touch handling keeps state between events in `fingers_`, which maps SDL's finger ids to
 * small indices from the down event until the up event. Positions are scaled by the window
 * metrics, so `set_window_metrics` has to run before `dispatch` and again when the window changes.
 * Event types without a case are dropped.
 */
#include "platform/sdl_input.h"

#include <optional>
#include <set>

#include "platform/tree.h"

namespace quarn {

namespace {

std::optional<MouseButton> mouse_button(std::uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

void SdlInput::set_window_metrics(glm::vec2 window_size, glm::vec2 pixel_scale) {
  window_size_ = window_size;
  pixel_scale_ = pixel_scale;
}

// Collects the indices in use, then counts up from 0 to the first gap. With 0, 1 and 2 down and 1
// lifted, the next finger gets 1.
int SdlInput::take_finger_index(SDL_FingerID finger) {
  std::set<int> used;
  for (const auto& entry : fingers_) used.insert(entry.second);
  int index = 0;
  while (used.contains(index)) ++index;
  fingers_[finger] = index;
  return index;
}

void SdlInput::dispatch(const SDL_Event& event, Tree& tree) {
  switch (event.type) {
    case SDL_QUIT:
      tree.request_close();
      return;
    case SDL_FINGERDOWN: {
      const auto& f = event.tfinger;
      // A second down of a finger already down would leak its index: reuse it.
      const auto known = fingers_.find(f.fingerId);
      const int index = known != fingers_.end() ? known->second : take_finger_index(f.fingerId);
      tree.handle_input({TouchEvent{index, true, touch_point(f.x, f.y)}});
      return;
    }
    case SDL_FINGERUP: {
      const auto& f = event.tfinger;
      const auto known = fingers_.find(f.fingerId);
      if (known == fingers_.end()) return;
      const int index = known->second;
      // Erased before the tree hears of it, so `fingers_down()` no longer counts this finger
      // during the handler; the index is copied first because erasing invalidates `known`.
      fingers_.erase(known);
      tree.handle_input({TouchEvent{index, false, touch_point(f.x, f.y)}});
      return;
    }
    case SDL_FINGERMOTION: {
      const auto& f = event.tfinger;
      const auto known = fingers_.find(f.fingerId);
      if (known == fingers_.end()) return;
      // SDL gives touch positions and deltas as fractions of the window, so both take the full
      // scaling: 0.5 across a 400-unit window at scale 2 is pixel 400.
      tree.handle_input({TouchDragEvent{known->second, touch_point(f.x, f.y), touch_point(f.dx, f.dy)}});
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto& b = event.button;
      const auto button = mouse_button(b.button);
      if (!button) return;
      // A third quick click also counts as a double one. The touch flag marks mouse events SDL
      // makes up from a finger, which may also arrive as a touch.
      tree.handle_input({MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN, b.clicks >= 2,
                                          b.which == SDL_TOUCH_MOUSEID,
                                          mouse_point(static_cast<float>(b.x), static_cast<float>(b.y))}});
      return;
    }
    case SDL_MOUSEMOTION: {
      const auto& m = event.motion;
      tree.handle_input({MouseMotionEvent{mouse_point(static_cast<float>(m.x), static_cast<float>(m.y)),
                                          mouse_point(static_cast<float>(m.xrel), static_cast<float>(m.yrel)),
                                          (m.state & SDL_BUTTON_LMASK) != 0, m.which == SDL_TOUCH_MOUSEID}});
      return;
    }
    case SDL_MOUSEWHEEL: {
      const auto& w = event.wheel;
      const float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // A purely horizontal scroll has no vertical part and sends nothing.
      if (w.preciseY == 0.0f) return;
      tree.handle_input(
          {MouseWheelEvent{w.preciseY * flip, w.which == SDL_TOUCH_MOUSEID,
                           mouse_point(static_cast<float>(w.mouseX), static_cast<float>(w.mouseY))}});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto& k = event.key;
      // The system back button (Android) is a request, not a key.
      if (k.keysym.sym == SDLK_AC_BACK) {
        // Repeats and the release are swallowed, so holding back asks once.
        if (event.type == SDL_KEYDOWN && k.repeat == 0) tree.request_back();
        return;
      }
      tree.handle_input({KeyEvent{k.keysym.sym, event.type == SDL_KEYDOWN, k.repeat != 0,
                                  static_cast<std::uint16_t>(k.keysym.mod)}});
      return;
    }
    case SDL_TEXTINPUT:
      tree.handle_input({TextInputEvent{event.text.text}});
      return;
    default:
      return;
  }
}

}  // namespace quarn
