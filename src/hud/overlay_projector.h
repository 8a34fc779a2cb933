#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace quarn {

class Camera3D;

// The battle camera's projection for one frame of the overlay: world points in metres to points of
// the HUD's screen (its units, the shell's UI reference space). The camera's matrices are taken once,
// so a frame's many points cost a multiply each.
class OverlayProjector {
 public:
  OverlayProjector(const Camera3D& camera, glm::vec2 screen);

  // The screen point; nothing for a point behind the camera.
  std::optional<glm::vec2> project(const glm::dvec3& world) const;
  // Whether a screen point lies at most `margin` outside the screen.
  bool near_screen(glm::vec2 point, float margin) const;

 private:
  glm::mat4 view_;
  glm::mat4 view_projection_;
  float near_;
  glm::vec2 screen_;
};

}  // namespace quarn
