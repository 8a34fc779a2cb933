// The orbit camera's placement with the battle-start pull-in and the shake.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/camera3d.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/map_data.h"

namespace quarn {

void Root::_apply_map_camera_key(const std::optional<MapCamera>& record, double fallback_dist) {
  const double half = (map_data ? map_data->size_m : 20000.0) / 2.0;
  const MapCamera values = record.value_or(MapCamera{});
  cam_tx = values.tx.value_or(half);
  cam_tz = values.tz.value_or(half);
  cam_dist = values.dist.value_or(fallback_dist);
  cam_yaw = values.yaw.value_or(std::numbers::pi / 4.0);
  cam_pitch = values.pitch.value_or(0.36);
  _update_camera();
}

void Root::_update_camera() {
  if (!camera || !map_data) return;
  double e = 0.0;
  if (battle_intro_t > 0.0) {
    const double k = std::clamp(battle_intro_t / std::max(battle_intro_dur, 0.01), 0.0, 1.0);
    e = k * k;
  }
  const double distance = cam_dist * (1.0 + 0.62 * e);
  const double pitch = std::clamp(cam_pitch + 0.22 * e, 0.15, 1.3);
  const double ground = map_data->gy(cam_tx, cam_tz);
  const double height = distance * std::sin(pitch);
  const double reach = distance * std::cos(pitch);
  glm::dvec3 eye{cam_tx + std::sin(cam_yaw) * reach, ground + height, cam_tz + std::cos(cam_yaw) * reach};
  double roll = 0.0;
  if (shake_t > 0.0) {
    const double s = std::clamp(shake_t / std::max(shake_dur, 0.001), 0.0, 1.0);
    const double a = shake_amp * s;
    const double tau = tree() ? tree()->time() : 0.0;
    eye += glm::dvec3{7.5 * a * std::sin(97.0 * tau), 4.5 * a * std::cos(83.0 * tau), 7.5 * a * std::sin(61.0 * tau)};
    roll = 0.02 * shake_amp * s * std::sin(113.0 * tau);
  }
  camera->look_at_from(glm::vec3(eye), glm::vec3(cam_tx, ground + 30.0, cam_tz), {0.0f, 1.0f, 0.0f},
                       static_cast<float>(roll));
}

void Root::add_camera_shake(double amp, double dur) {
  if (amp <= 0.0 || !shake_enabled) return;
  shake_amp = std::max(shake_amp, std::clamp(amp, 0.0, 1.0));
  shake_dur = std::max(dur, 0.05);
  shake_t = std::max(shake_t, shake_dur);
}

void Root::_decay_shake(double delta) {
  if (shake_t <= 0.0) return;
  shake_t = std::max(0.0, shake_t - delta);
  if (shake_t == 0.0) shake_amp = 0.0;
  if (!menu_active) _update_camera();
}

}  // namespace quarn
