#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <variant>

namespace quarn {

// Positions are window pixels, y down; relative motion likewise.

struct TouchEvent {
  int finger = 0;  // small index, 0 for the first finger down
  bool pressed = false;
  glm::vec2 position{0.0f};
};

struct TouchDragEvent {
  int finger = 0;
  glm::vec2 position{0.0f};
  glm::vec2 relative{0.0f};
};

enum class MouseButton : std::uint8_t { Left = 1, Middle = 2, Right = 3 };

struct MouseButtonEvent {
  MouseButton button = MouseButton::Left;
  bool pressed = false;
  bool double_click = false;
  bool emulated = false;  // synthesised from a touch
  glm::vec2 position{0.0f};
};

struct MouseMotionEvent {
  glm::vec2 position{0.0f};
  glm::vec2 relative{0.0f};
  bool left_held = false;
  bool emulated = false;
};

struct MouseWheelEvent {
  float steps = 0.0f;  // positive away from the player (up), negative towards
  bool emulated = false;
  glm::vec2 position{0.0f};  // where the pointer is
};

struct KeyEvent {
  std::int32_t key = 0;  // SDL key code (SDLK_*)
  bool pressed = false;
  bool echo = false;            // a repeat of a held key
  std::uint16_t modifiers = 0;  // SDL KMOD_* bits
};

// Text typed or committed by the input method, UTF-8.
struct TextInputEvent {
  std::string text;
};

using InputPayload = std::variant<TouchEvent, TouchDragEvent, MouseButtonEvent, MouseMotionEvent,
                                  MouseWheelEvent, KeyEvent, TextInputEvent>;

// One input event on its way through the tree; whoever takes it marks it handled.
struct InputEvent {
  InputPayload payload;
  bool handled = false;

  template <typename T>
  const T* as() const {
    return std::get_if<T>(&payload);
  }
  // Where a pointer event happens; nothing for keys and text.
  const glm::vec2* pointer_position() const;
  // A key press (not an echo) of `key`.
  bool is_key_press(std::int32_t key) const;
};

}  // namespace quarn
