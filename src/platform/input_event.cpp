/*
 * Looks into the payload by type; a payload struct counts as a pointer event simply by having a
 * `position`, and the returned pointer refers into the event itself.
 */
#include "platform/input_event.h"

namespace quarn {

const glm::vec2* InputEvent::pointer_position() const {
  return std::visit(
      [](const auto& event) -> const glm::vec2* {
        if constexpr (requires { event.position; }) {
          return &event.position;
        } else {
          return nullptr;
        }
      },
      payload);
}

bool InputEvent::is_key_press(std::int32_t key) const {
  const auto* event = as<KeyEvent>();
  return event && event->pressed && !event->echo && event->key == key;
}

}  // namespace quarn
