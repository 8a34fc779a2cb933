// The orbit camera: its operations, the target kept on dry land inside the map, and the placement with
// the battle-start pull-in and the shake.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/render/camera3d.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

// Each missing field falls back on its own: the target to the map's centre, the yaw to 45 degrees,
// the distance to the caller's value. A record with just a yaw therefore keeps every other
// default.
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

namespace {

constexpr double MIN_DIST = 120.0;
constexpr double MIN_PITCH = 0.22;
constexpr double MAX_PITCH = 1.25;
// Longest drag, in pixels per axis, that one pan call takes into account.
constexpr double PAN_LIMIT_PX = 260.0;
// Metres the camera target keeps from the map's border.
constexpr double TARGET_EDGE = 100.0;

}  // namespace

// A 20000 m map allows 23000 m. Below about 5217 m of map size the 6000 m floor takes over.
double Root::_max_cam_dist() const { return std::max(6000.0, 1.15 * (map_data ? map_data->size_m : 20000.0)); }

// Keeps the target inside the border, then moves it off water towards the nearest objective, or
// towards the map's centre when there are none.
void Root::_clamp_camera_target() {
  if (!map_data) return;
  // The upper bound must not drop below the lower one, since std::clamp is undefined then. A map
  // under 200 m pins the target at 100.
  const double high = std::max(TARGET_EDGE, map_data->size_m - TARGET_EDGE);
  cam_tx = std::clamp(cam_tx, TARGET_EDGE, high);
  cam_tz = std::clamp(cam_tz, TARGET_EDGE, high);
  if (map_data->water_res <= 0 || !map_data->is_water(cam_tx, cam_tz)) return;
  GroundPoint goal{map_data->size_m / 2.0, map_data->size_m / 2.0};
  if (game && !game->objectives.empty()) {
    double best = std::numeric_limits<double>::infinity();
    for (const Objective& objective : game->objectives) {
      // Squared distances are enough to find the nearest objective.
      const double d = (objective.x - cam_tx) * (objective.x - cam_tx) + (objective.z - cam_tz) * (objective.z - cam_tz);
      if (d < best) {
        best = d;
        goal = {objective.x, objective.z};
      }
    }
  }
  const double dx = goal.x - cam_tx;
  const double dz = goal.z - cam_tz;
  if (std::hypot(dx, dz) >= 1.0) {
    // Tests 32 evenly spaced points on the way to the goal and takes the first dry one, so the
    // target lands near the shore it came from. With the goal 3200 m away, that is one test every
    // 100 m.
    for (int i = 1; i <= 32; ++i) {
      const double x = cam_tx + dx * i / 32.0;
      const double z = cam_tz + dz * i / 32.0;
      if (!map_data->is_water(x, z)) {
        cam_tx = x;
        cam_tz = z;
        return;
      }
    }
  }
  // Reached when the goal is less than a metre away or none of the points was dry.
  cam_tx = goal.x;
  cam_tz = goal.z;
}

void Root::pan_camera(double dx, double dy) {
  // A NaN would pass through std::clamp unchanged and stay in the target, so it is rejected first.
  if (!camera || !std::isfinite(dx) || !std::isfinite(dy)) return;
  dx = std::clamp(dx, -PAN_LIMIT_PX, PAN_LIMIT_PX);
  dy = std::clamp(dy, -PAN_LIMIT_PX, PAN_LIMIT_PX);
  // A minimised window reports no height: count it as one pixel.
  const double height = std::max(1.0, static_cast<double>(tree() ? tree()->viewport_size().y : 720.0f));
  // Scales with the distance, so a drag covers a similar share of the view at each zoom: at 1900 m
  // and 720 px one pixel is about 4.5 m.
  const double metres_per_px = cam_dist / height * 1.7;
  // Turns the screen movement by the yaw. At yaw 0 the eye sits on the +z side, so positive dx
  // moves the target to +x and positive dy moves it to -z, away from the eye.
  cam_tx += (dx * std::cos(cam_yaw) - dy * std::sin(cam_yaw)) * metres_per_px;
  cam_tz += (-dx * std::sin(cam_yaw) - dy * std::cos(cam_yaw)) * metres_per_px;
  _clamp_camera_target();
  _update_camera();
}

void Root::set_camera_focus(double x, double z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return;
  cam_tx = x;
  cam_tz = z;
  _clamp_camera_target();
  _update_camera();
}

// Starts from the map's recorded view. The first living selected unit then takes over the target,
// with the distance held between 1300 and 2400 m.
void Root::reset_camera_view() {
  if (!camera || !map_data) return;
  const double size = map_data->size_m;
  const MapCamera start = map_data->meta.cam_start.value_or(MapCamera{});
  cam_tx = start.tx.value_or(size / 2.0);
  cam_tz = start.tz.value_or(size / 2.0);
  cam_dist = start.dist.value_or(std::max(1400.0, 0.34 * size));
  cam_yaw = start.yaw.value_or(std::numbers::pi / 4.0);
  cam_pitch = std::clamp(start.pitch.value_or(0.42), 0.28, MAX_PITCH);
  if (game) {
    const auto selected = std::find_if(game->units.begin(), game->units.end(),
                                       [](const Unit& unit) { return !unit.dead && unit.selected; });
    if (selected != game->units.end()) {
      cam_tx = selected->x;
      cam_tz = selected->z;
      cam_dist = std::clamp(cam_dist, 1300.0, 2400.0);
    }
  }
  _clamp_camera_target();
  _update_camera();
}

// A negative step moves out by 16 %, any other moves in by 14 %. One of each nearly cancels out:
// 1.16 * 0.86 = 0.9976.
void Root::cam_zoom(int step) {
  if (!camera) return;
  cam_dist = std::clamp(cam_dist * (step < 0 ? 1.16 : 0.86), MIN_DIST, _max_cam_dist());
  _update_camera();
}

void Root::cam_rotate(double delta_angle) {
  if (!std::isfinite(delta_angle)) return;
  // Wraps the yaw into -pi to pi, so it cannot grow with repeated turns: 3.10 + 0.18 becomes about
  // -3.00.
  cam_yaw = std::remainder(cam_yaw + delta_angle, 2.0 * std::numbers::pi);
  _update_camera();
}

void Root::cam_pitch_by(double delta_angle) {
  if (!std::isfinite(delta_angle)) return;
  cam_pitch = std::clamp(cam_pitch + delta_angle, MIN_PITCH, MAX_PITCH);
  _update_camera();
}

void Root::cam_apply_btn(int idx) {
  switch (idx) {
    case 0: cam_zoom(1); break;
    case 1: cam_zoom(-1); break;
    case 2: cam_rotate(-0.18); break;
    case 3: cam_rotate(0.18); break;
    case 4: cam_pitch_by(0.07); break;
    case 5: cam_pitch_by(-0.07); break;
    default: break;
  }
}

// Derives the eye from target, distance, yaw and pitch. The pull-in and shake are added to local
// values, so the stored view stays as the player left it.
void Root::_update_camera() {
  if (!camera || !map_data) return;
  double e = 0.0;
  if (battle_intro_t > 0.0) {
    const double k = std::clamp(battle_intro_t / std::max(battle_intro_dur, 0.01), 0.0, 1.0);
    // Squaring makes the pull-in slow down towards its end. Halfway through, e is 0.25, which
    // gives 1.155 times the distance and 0.055 more pitch.
    e = k * k;
  }
  const double distance = cam_dist * (1.0 + 0.62 * e);
  // The upper limit stays below pi/2, where the view direction would line up with the up vector.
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
    // Each axis swings at its own frequency, so the eye does not move back and forth along one
    // line. The look-at point stays still.
    eye += glm::dvec3{7.5 * a * std::sin(97.0 * tau), 4.5 * a * std::cos(83.0 * tau), 7.5 * a * std::sin(61.0 * tau)};
    roll = 0.02 * shake_amp * s * std::sin(113.0 * tau);
  }
  camera->look_at_from(glm::vec3(eye), glm::vec3(cam_tx, ground + 30.0, cam_tz), {0.0f, 1.0f, 0.0f},
                       static_cast<float>(roll));
}

// Overlapping shakes keep the stronger amplitude and the longer remaining time, but fade over the
// newest duration. With 0.8 s left and a new 0.3 s shake, the strength holds at full until 0.3 s
// remain.
void Root::add_camera_shake(double amp, double dur) {
  if (amp <= 0.0 || !shake_enabled) return;
  shake_amp = std::max(shake_amp, std::clamp(amp, 0.0, 1.0));
  shake_dur = std::max(dur, 0.05);
  shake_t = std::max(shake_t, shake_dur);
}

void Root::_decay_shake(double delta) {
  if (shake_t <= 0.0) return;
  shake_t = std::max(0.0, shake_t - delta);
  // Without this reset the std::max in add_camera_shake would lend an old strong amplitude to the
  // next weak shake.
  if (shake_t == 0.0) shake_amp = 0.0;
  // Also runs on the frame the shake ends, which puts the eye back in its unshaken place.
  if (!menu_active) _update_camera();
}

}  // namespace quarn
