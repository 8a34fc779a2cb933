/*
 * Animates a unit model's parts tick by tick until it is wrecked, then freezes it in a skewed
 * pose. tick_view eases the turret, sets the barrel from its rest position and advances the spin
 * and axle angles, skipping parts whose reference is empty. make_wreck sets the wrecked flag that
 * tick_view checks first, so later ticks leave the pose alone.
 */
#include "models/unit_model.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/geometry_instance3d.h"

namespace quarn {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr double SPIN_FULL_SPEED = 52.0;
constexpr double WRECK_TURRET_YAW = 0.55;
constexpr double WRECK_TURRET_ROLL = 0.16;
constexpr float WRECK_BARREL_BACK = 0.25f;

void wreck_meshes(Node& node, const std::shared_ptr<Material>& wreck_mat) {
  if (auto* drawn = dynamic_cast<GeometryInstance3D*>(&node)) {
    drawn->material_override = wreck_mat;
    drawn->cast_shadow = false;
  }
  // Recursion reaches drawn nodes below plain ones, at any depth.
  for (const auto& child : node.children()) wreck_meshes(*child, wreck_mat);
}

}  // namespace

// remainder rounds to the nearest turn, so 4.0 becomes about -2.283, where fmod would leave it at
// 4.0.
double wrap_angle(double angle) { return std::remainder(angle, TAU); }

void UnitModel::tick_view(double dt, double aim_local, double speed, double recoil) {
  // Written as a negation so that a NaN dt also returns.
  if (!(dt > 0.0) || wrecked) return;
  if (Node3D* yawed = turret.get(); has_turret && yawed) {
    const double target = std::isnan(aim_local) ? 0.0 : std::clamp(aim_local, -turret_limit, turret_limit);
    // Wrapping takes the short way round: from 3.0 to -3.0 the difference is about 0.283, not -6.
    // With dt 0.1 and turret_speed 3 the turret covers 0.3 of it; the clamp to 1 prevents
    // overshoot on long ticks.
    const double diff = wrap_angle(target - cur_turret);
    cur_turret = wrap_angle(cur_turret + diff * std::clamp(dt * turret_speed, 0.0, 1.0));
    yawed->rotation.y = static_cast<float>(cur_turret);
  }
  if (Node3D* gun = barrel.get()) {
    // Set from the rest position each tick, so recoil never accumulates; recoil 0.5 with
    // recoil_len 0.3 puts the barrel 0.15 back.
    gun->position = barrel_rest + glm::vec3(0.0f, 0.0f, static_cast<float>(-std::max(recoil, 0.0) * recoil_len));
  }
  for (SpinEntry& spin : spin_nodes) {
    Node3D* node = spin.node.get();
    if (!node) continue;
    // Variable spinners idle at 0.45 of their rate and reach the full rate at speed 52; speed 26
    // gives 0.725.
    const double k = spin.var_speed ? 0.45 + 0.55 * std::clamp(speed / SPIN_FULL_SPEED, 0.0, 1.0) : 1.0;
    spin.angle = std::fmod(spin.angle + spin.speed * k * dt, TAU);
    const glm::mat3 turn(glm::rotate(glm::mat4(1.0f), static_cast<float>(spin.angle), glm::normalize(spin.axis)));
    // The turn is applied after the rest rotation, so the axis is in the parent's frame and must
    // not be zero.
    node->rotation = euler_of(turn * spin.rest);
  }
  if (speed > 0.05) {
    for (AxleEntry& axle : axles) {
      Node3D* node = axle.node.get();
      if (!node) continue;
      // Rolling angle is distance over radius: speed 10, r 0.5 and dt 0.05 add 1 rad. The 0.2
      // floor also rules out division by zero.
      axle.angle = std::fmod(axle.angle + speed / std::max(0.2, axle.r) * dt, TAU);
      node->rotation.x = static_cast<float>(axle.angle);
    }
  }
}

void UnitModel::make_wreck(const std::shared_ptr<Material>& wreck_mat) {
  if (wrecked) return;
  wrecked = true;
  wreck_meshes(*this, wreck_mat);
  if (Node3D* skewed = turret.get()) {
    // Skewed from the last aimed yaw, so a turret at 1.0 ends at 1.55.
    skewed->rotation.y = static_cast<float>(cur_turret + WRECK_TURRET_YAW);
    skewed->rotation.z = static_cast<float>(WRECK_TURRET_ROLL);
    if (Node3D* gun = barrel.get()) gun->position = barrel_rest + glm::vec3(0.0f, 0.0f, -WRECK_BARREL_BACK);
  }
}

std::unique_ptr<Node3D> UnitModel::copy_node() const {
  auto copy = std::make_unique<UnitModel>();
  copy_placement_to(*copy);
  copy->recoil_len = recoil_len;
  copy->turret_limit = turret_limit;
  copy->turret_speed = turret_speed;
  copy->is_air = is_air;
  copy->is_heli = is_heli;
  copy->is_inf = is_inf;
  return copy;
}

}  // namespace quarn
