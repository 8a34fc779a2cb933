/*
 * Builds two propeller drones, each from a base pass and a detail pass. A pass collects its fixed
 * shapes in one MB and adds them to `content` as a single mesh; the propeller gets a node of its
 * own so that it can turn. The nose points along +z, y is up, and loops over `sx` mirror parts
 * across the centre line. Sizes here are the builder's own, since the fit to the roster footprint
 * comes later. The detail passes repeat positions from the base passes as plain numbers, so moving
 * a hull part means moving its details too.
 */
#include <numbers>

#include "models/air_parts.h"
#include "models/unit_models.h"

namespace quarn {

namespace {

using V = glm::vec3;
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr V ALONG{0.0f, 0.0f, 1.0f};

// The MQ-9 wears the roster colour only at 45 %: its palette is made from it blended toward light grey.
Palette mq9_palette(const glm::vec4& base) {
  // Both MQ-9 passes take their palette from here; otherwise the details would no longer match the
  // hull.
  return _pal(mix_keeping_class(base, {0.62f, 0.64f, 0.62f, 1.0f}, 0.55f));
}

// A pusher propeller at the tail: node `prop` with a dark spinner and `blades` dark bars at even steps
// in the x-y plane, their centres `reach` from the axis, turning about +z at a fixed rate.
void pusher_prop(UnitModel& root, Node3D& content, const Palette& P, const V& at, const V& spinner, int blades,
                 float length, float chord, float reach, double speed) {
  // The blades are laid out around this node's origin, because that is the point they turn about.
  Node3D* prop = part_node(content, "prop", at);
  MB b;
  b.sphere({0.0f, 0.0f, 0.0f}, spinner, P.dk);
  for (int k = 0; k < blades; ++k) {
    // The quarter turn puts the first blade straight up; three blades stand at 90, 210 and 330
    // degrees.
    const float a = TAU * static_cast<float>(k) / static_cast<float>(blades) + TAU / 4.0f;
    // The roll by the same angle points each bar outward. With length 1.55 and reach 0.78 a blade
    // runs from 0.005 to 1.555 off the axis, so it starts at the spinner's centre.
    b.box({reach * std::cos(a), reach * std::sin(a), 0.0f}, {length, chord, 0.05f}, P.dark, {0.0f, 0.0f, a});
  }
  UnitModels::_add(*prop, b, "blades");
  UnitModels::_add_spin(root, *prop, ALONG, speed, false);
}

// A V-tail surface standing on (+-x, y, z): rolled away from the centre line, tilted back.
V vtail_rotation(float sx) { return {-0.28f, 0.0f, -0.62f * sx}; }

}  // namespace

// ---- MQ-9 style armed drone.

void UnitModels::_mq9(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = mq9_palette(base);
  MB b;
  // The side outline is given as z, y pairs from nose to tail and back, and is extruded between
  // the two x values.
  b.prism_x({{5.4f, 1.72f}, {4.9f, 1.46f}, {2.0f, 1.42f}, {-3.0f, 1.6f}, {-4.1f, 1.72f}, {-4.1f, 1.86f}, {-2.5f, 2.0f},
             {3.5f, 2.02f}, {4.9f, 1.96f}},
            -0.38f, 0.38f, P.base);
  b.sphere({0.0f, 1.88f, 4.55f}, {0.3f, 0.34f, 0.36f}, P.base);
  // The wing root at 0.36 lies inside the hull side at 0.38, which leaves no gap.
  b.wing(2.12f, 0.36f, 10.0f, 1.6f, -1.1f, 1.3f, -0.8f, 0.16f, P.base);
  b.wing(2.12f, -0.36f, -10.0f, 1.6f, -1.1f, 1.3f, -0.8f, 0.16f, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    const V rotation = vtail_rotation(sx);
    standing_slab(b, {sx * 0.72f, 1.9f, -3.95f}, {0.08f, 1.7f, 1.35f}, rotation, P.base, P.lt);
  }
  b.cyl({0.0f, 1.72f, -3.7f}, {0.0f, 1.66f, -4.38f}, 0.26f, 0.2f, 12, P.dk);
  b.sphere({0.0f, 1.2f, 4.3f}, glm::vec3(0.3f), P.dk);
  b.box({0.0f, 1.15f, 4.58f}, {0.16f, 0.14f, 0.04f}, P.glass);
  // Each wheel's centre is as high as its radius, so all three touch y = 0 and the fit stands the
  // drone on its gear.
  gear_wheel(b, {0.0f, 0.24f, 2.2f}, 0.24f, 0.14f, P);
  _d_cable(b, {0.0f, 0.24f, 2.2f}, {0.0f, 1.43f, 2.1f}, 0.04f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    gear_wheel(b, {sx * 0.62f, 0.27f, -0.75f}, 0.27f, 0.16f, P);
    _d_cable(b, {sx * 0.62f, 0.27f, -0.75f}, {sx * 0.3f, 1.5f, -0.6f}, 0.045f, P.metal);
  }
  _add(content, b, "body");
  pusher_prop(root, content, P, {0.0f, 1.62f, -4.52f}, {0.16f, 0.16f, 0.24f}, 3, 1.55f, 0.16f, 0.78f, 26.0);
}

// The root goes unused because this pass registers no moving parts.
void UnitModels::_det_mq9(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = mq9_palette(base);
  MB b;
  for (const float sx : {-1.0f, 1.0f}) {
    // At x = 0.39 these details lie just outside the hull side at 0.38 and stay visible.
    _d_boltline(b, {sx * 0.39f, 1.62f, 4.0f}, {sx * 0.39f, 1.7f, -3.6f}, 16, 0.03f, P.dk);
    b.box({sx * 0.39f, 1.75f, 1.5f}, {0.02f, 0.3f, 1.4f}, P.dk);
    for (int k = 0; k < 3; ++k) b.box({sx * 0.39f, 1.85f, -1.8f - 0.3f * static_cast<float>(k)}, {0.03f, 0.06f, 0.18f}, P.dark);
    // Control surface, hinge line, panel lines and static dischargers along the wing.
    b.box({sx * 6.0f, 2.21f, -0.75f}, {4.8f, 0.02f, 0.45f}, P.lt);
    // The hinge strip is 0.005 higher than the panel lines it crosses, so it shows on top of them.
    b.box({sx * 6.0f, 2.215f, -0.5f}, {4.8f, 0.02f, 0.03f}, P.dk);
    for (int k = 0; k < 5; ++k) {
      const float x = 1.6f + 1.6f * static_cast<float>(k);
      b.box({sx * x, 2.21f, 0.25f}, {0.03f, 0.02f, 2.2f}, P.dk);
    }
    for (int k = 0; k < 3; ++k) {
      // The dischargers sit at x = 6.5, 7.9 and 9.3, short of the wing tip at 10.
      const float x = 6.5f + 1.4f * static_cast<float>(k);
      _d_bar(b, {sx * x, 2.12f, -0.85f}, {sx * x, 2.12f, -1.05f}, 0.02f, P.dk);
    }
    // Red marks the -x wing tip and green the +x one.
    b.box({sx * 10.05f, 2.12f, 0.9f}, {0.1f, 0.08f, 0.12f}, sx < 0.0f ? P.red : light({0.4f, 1.0f, 0.5f, 1.0f}));
    const V rotation = vtail_rotation(sx);
    standing_slab(b, {sx * 0.72f, 1.9f, -3.95f + 0.62f}, {0.1f, 1.5f, 0.04f}, rotation, P.dk);
    // Measured along the tilted slab, 1.62 is just below its top at 1.7, so the light follows the
    // tail if vtail_rotation changes.
    b.box(up_the_slab({sx * 0.72f, 1.9f, -3.95f}, 1.62f, rotation), {0.1f, 0.08f, 0.1f}, sx < 0.0f ? P.red : P.light,
          rotation);
    _d_cable(b, {sx * 0.62f, 0.27f, -0.75f}, {sx * 0.38f, 1.44f, -1.1f}, 0.03f, P.metal);
    b.box({sx * 0.5f, 0.8f, -0.75f}, {0.03f, 0.6f, 0.5f}, P.base);
    b.cyl({sx * 0.71f, 0.27f, -0.75f}, {sx * 0.74f, 0.27f, -0.75f}, 0.12f, 0.08f, 10, P.metal);
  }
  for (const float sx : {-1.0f, 1.0f}) _d_bar(b, {sx * 0.2f, 1.6f, 5.1f}, {sx * 0.2f, 1.6f, 5.7f}, 0.025f, P.metal);
  b.box({0.0f, 1.2f, 1.5f}, {0.04f, 0.3f, 0.5f}, P.dk);
  b.box({0.0f, 1.25f, -1.5f}, {0.04f, 0.3f, 0.5f}, P.dk);
  b.box({0.0f, 2.03f, 1.0f}, {0.4f, 0.02f, 1.2f}, P.dk);
  b.cyl({0.0f, 1.48f, 4.3f}, {0.0f, 1.38f, 4.3f}, 0.24f, 0.24f, 12, P.dk);
  // Slightly larger than the base pass's ball of 0.3 at the same centre, so it covers that ball
  // completely.
  b.sphere({0.0f, 1.2f, 4.3f}, glm::vec3(0.31f), P.dk);
  for (const float x : {-0.1f, 0.0f, 0.1f}) b.box({x, 1.12f, 4.6f}, {0.07f, 0.1f, 0.04f}, P.glass);
  b.box({0.0f, 1.4f, 2.8f}, {0.5f, 0.02f, 1.0f}, P.dk);
  for (int k = 0; k < 4; ++k) b.box({0.0f, 1.39f, 2.45f + 0.24f * static_cast<float>(k)}, {0.44f, 0.03f, 0.05f}, P.metal);
  // This cone belongs to the fixed mesh and does not turn, which cannot be seen because it is
  // round about the propeller's axis.
  b.cyl({0.0f, 1.62f, -4.62f}, {0.0f, 1.62f, -4.95f}, 0.12f, 0.01f, 10, P.dk);
  _add(content, b, "detail_hull");
}

// ---- Orlan style reconnaissance drone.

void UnitModels::_orlan(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.box({0.0f, 1.6f, 0.0f}, {0.36f, 0.36f, 1.9f}, P.base);
  b.sphere({0.0f, 1.6f, 0.95f}, {0.2f, 0.2f, 0.3f}, P.base);
  b.wing(1.58f, 0.2f, 3.3f, 0.45f, -0.35f, 0.3f, -0.2f, 0.1f, P.base);
  b.wing(1.58f, -0.2f, -3.3f, 0.45f, -0.35f, 0.3f, -0.2f, 0.1f, P.base);
  b.box({0.0f, 2.12f, -0.95f}, {1.5f, 0.05f, 0.4f}, P.base, {0.2f, 0.0f, 0.0f});
  standing_slab(b, {0.0f, 1.78f, -0.92f}, {0.04f, 0.62f, 0.36f}, glm::vec3(0.0f), P.base);
  b.sphere({0.0f, 1.38f, 0.55f}, glm::vec3(0.16f), P.dk);
  b.box({0.0f, 1.8f, 0.3f}, {0.24f, 0.04f, 0.4f}, P.dk);
  _add(content, b, "body");
  // Spinning parts are left out of the fit only for helicopters, so these blades count. The lower
  // tip reaches 1.72 - 0.34 - 0.33 = 1.05, the lowest point of this drone, and is what ends up at
  // y = 0.
  pusher_prop(root, content, P, {0.0f, 1.72f, -1.2f}, {0.06f, 0.06f, 0.1f}, 2, 0.66f, 0.1f, 0.34f, 40.0);
}

void UnitModels::_det_orlan(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  // The hull top is at 1.6 + 0.18 = 1.78, and this strip, 0.02 thick, rests on it.
  b.box({0.0f, 1.79f, -0.2f}, {0.12f, 0.02f, 1.4f}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.3f, 1.64f, 0.05f}, {0.2f, 0.02f, 0.6f}, P.metal);
  b.box({0.0f, 1.34f, 0.7f}, {0.1f, 0.08f, 0.03f}, P.glass);
  // The fin starts at 1.78 and is 0.62 high, which puts the light just above its top at 2.40.
  b.sphere({0.0f, 2.42f, -0.95f}, glm::vec3(0.04f), P.light);
  _d_cable(b, {0.0f, 1.78f, 0.6f}, {0.0f, 2.14f, 0.55f}, 0.012f, P.metal);
  b.box({0.0f, 1.785f, 0.75f}, {0.2f, 0.02f, 0.2f}, P.dk);
  _add(content, b, "detail_hull");
}

}  // namespace quarn
