#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>

namespace quarn {

class Tree;

// Turns SDL's events into the tree's: input events, the close request and the system back request.
// Touch fingers get small indices, the lowest free one first; positions become window pixels.
class SdlInput {
 public:
  // `window_size` in SDL's window units, `pixel_scale` the drawable pixels per unit.
  void set_window_metrics(glm::vec2 window_size, glm::vec2 pixel_scale);
  void dispatch(const SDL_Event& event, Tree& tree);
  std::size_t fingers_down() const { return fingers_.size(); }

 private:
  int take_finger_index(SDL_FingerID finger);
  glm::vec2 touch_point(float x, float y) const { return glm::vec2(x, y) * window_size_ * pixel_scale_; }
  glm::vec2 mouse_point(float x, float y) const { return glm::vec2(x, y) * pixel_scale_; }

  std::map<SDL_FingerID, int> fingers_;
  glm::vec2 window_size_{1.0f};
  glm::vec2 pixel_scale_{1.0f};
};

}  // namespace quarn
