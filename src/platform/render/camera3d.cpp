/*
 * Converts between world points and viewport pixels, and picks the camera of a node tree. All the
 * conversions start from the view matrix, which is worked out from the node's global transform at
 * each call, so nothing here goes stale when the camera moves. Going to the screen uses the
 * projection matrix as well, while the way back builds rays directly from the field of view.
 */
#include "platform/render/camera3d.h"

#include <glm/gtc/matrix_transform.hpp>

namespace quarn {

void Camera3D::look_at_from(const glm::vec3& from, const glm::vec3& target, const glm::vec3& up, float roll) {
  position = from;
  look_at(target, up);
  // The roll is added after look_at, on top of the rotation that call leaves behind.
  rotation.z += roll;
}

glm::mat4 Camera3D::view_matrix() const {
  glm::mat4 global = global_transform();
  // The view ignores scale.
  for (int i = 0; i < 3; ++i) global[i] = glm::vec4(glm::normalize(glm::vec3(global[i])), 0.0f);
  return glm::inverse(global);
}

glm::mat4 Camera3D::projection_matrix(float aspect) const {
  return glm::perspective(glm::radians(fov), aspect, near, far);
}

glm::vec2 Camera3D::unproject_position(const glm::vec3& world, glm::vec2 viewport) const {
  const glm::vec4 clip = projection_matrix(viewport.x / viewport.y) * view_matrix() * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Pixel y runs down while ndc y runs up, hence the minus: in a viewport 600 high, ndc y 0.5
  // lands on pixel row 150.
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y};
}

bool Camera3D::is_position_behind(const glm::vec3& world) const {
  const glm::vec3 local = glm::vec3(view_matrix() * glm::vec4(world, 1.0f));
  // The camera looks along -z, so points in front have negative z. Points closer than the near
  // plane count as behind too: with near 0.05, z -0.02 gives true.
  return local.z >= -near;
}

glm::vec3 Camera3D::project_ray_origin(glm::vec2 /*screen*/, glm::vec2 /*viewport*/) const {
  return global_position();
}

glm::vec3 Camera3D::project_ray_normal(glm::vec2 screen, glm::vec2 viewport) const {
  const glm::vec2 ndc{screen.x / viewport.x * 2.0f - 1.0f, 1.0f - screen.y / viewport.y * 2.0f};
  const float tan_half = std::tan(glm::radians(fov) * 0.5f);
  const glm::vec3 local{ndc.x * tan_half * viewport.x / viewport.y, ndc.y * tan_half, -1.0f};
  const glm::mat4 camera = glm::inverse(view_matrix());
  // The w of 0 keeps the camera's position out of the result, since this is a direction.
  return glm::normalize(glm::vec3(camera * glm::vec4(local, 0.0f)));
}

glm::vec3 Camera3D::project_position(glm::vec2 screen, float depth, glm::vec2 viewport) const {
  const glm::vec3 direction = project_ray_normal(screen, viewport);
  const glm::vec3 forward = -glm::vec3(glm::inverse(view_matrix())[2]);
  // Depth is measured along the viewing axis, not along the ray, so the ray has to be longer off
  // centre: at 60 degrees from the axis the dot product is 0.5, and depth 10 needs 20 units of
  // ray.
  return project_ray_origin(screen, viewport) + direction * (depth / glm::dot(direction, forward));
}

std::unique_ptr<Node3D> Camera3D::copy_node() const {
  auto copy = std::make_unique<Camera3D>();
  copy_placement_to(*copy);
  copy->fov = fov;
  copy->near = near;
  copy->far = far;
  // A copy placed in the same tree must not compete with the original for being current.
  copy->current = false;
  return copy;
}

namespace {

void find_cameras(Node& node, Camera3D*& current, Camera3D*& first) {
  // A hidden node hides its whole subtree from the search, and once a current camera is found the
  // remaining calls return at once.
  if (!node.visible() || current != nullptr) return;
  if (auto* camera = dynamic_cast<Camera3D*>(&node)) {
    if (camera->current) {
      current = camera;
      return;
    }
    if (first == nullptr) first = camera;
  }
  for (const auto& child : node.children()) find_cameras(*child, current, first);
}

}  // namespace

Camera3D* find_current_camera(Node& root) {
  Camera3D* current = nullptr;
  Camera3D* first = nullptr;
  find_cameras(root, current, first);
  return current != nullptr ? current : first;
}

}  // namespace quarn
