/*
 * Maps world points to HUD points, first rejecting those behind the near plane in view space and
 * then dividing by w.
 */
#include "hud/overlay_projector.h"

#include <algorithm>

#include "platform/render/camera3d.h"

namespace quarn {

// view_ must stay declared ahead of view_projection_, whose initialiser reads it.
OverlayProjector::OverlayProjector(const Camera3D& camera, glm::vec2 screen)
    : view_(camera.view_matrix()),
      view_projection_(camera.projection_matrix(screen.x / std::max(screen.y, 1.0f)) * view_),
      near_(camera.near),
      screen_(screen) {}

std::optional<glm::vec2> OverlayProjector::project(const glm::dvec3& world) const {
  const glm::vec4 point(glm::vec3(world), 1.0f);
  // The camera's own test of a point behind it.
  if ((view_ * point).z >= -near_) return std::nullopt;
  const glm::vec4 clip = view_projection_ * point;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Y is flipped: on a 1920 by 1080 screen, ndc (0, 0.5) gives (960, 270).
  return glm::vec2{(ndc.x * 0.5f + 0.5f) * screen_.x, (0.5f - ndc.y * 0.5f) * screen_.y};
}

bool OverlayProjector::near_screen(glm::vec2 point, float margin) const {
  return point.x >= -margin && point.y >= -margin && point.x <= screen_.x + margin &&
         point.y <= screen_.y + margin;
}

}  // namespace quarn
