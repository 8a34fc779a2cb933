/*
 * Builds the Stryker and the two vehicles that share one Humvee chassis out of boxes, prisms and
 * cylinders. The base methods lay out wheels, hull and any turret, and the _det_ methods add finer
 * parts as separate meshes in the same coordinates: x across, y up, +z to the front, box sizes in
 * full and not halved. Parts are gathered in an MB, then handed to _add with the node that carries
 * them, so turret and barrel parts are measured from their own node. The details repeat many base
 * measures as plain numbers, so moving a base part means moving its details too.
 */
#include "models/ground_parts.h"
#include "models/unit_models.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

using V = glm::vec3;

// The Humvee chassis's fixed measures.
constexpr float HOOD_BACK = 0.875f;
constexpr float HOOD_FRONT = 2.425f;
constexpr float CAB_BACK = -0.825f;
constexpr float CAB_TOP = 1.82f;
// Top of the rear body. The box in _tlq17, with its underside at 1.56, and the turret node in
// _avenger, at 1.62, are set just above it as plain numbers and do not follow a change here.
constexpr float REAR_TOP = 1.555f;

}  // namespace

// ---- Stryker.

void UnitModels::_stryker(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  for (const float z : {-2.55f, -1.5f, 0.95f, 2.1f}) _wheel_axle(content, root, z, 1.2f, 0.53f, 0.34f, 0.53f, P.dk, P.rubber);
  MB b;
  b.box({0.0f, 0.78f, 0.05f}, {1.7f, 0.46f, 6.3f}, P.dk);
  // Side profile as (z, y) corners, extruded from x -1 to 1. The lamps below depend on its slopes:
  // at y 1.25 the nose is at z 3.06, so the headlights at 3.08 stand just clear of it, and at y
  // 1.3 the tail is at -3.26 against -3.27.
  b.prism_x({{-3.05f, 0.7f}, {-3.3f, 1.4f}, {-3.2f, 1.7f}, {2.4f, 1.7f}, {3.42f, 1.0f}, {3.3f, 0.7f}}, -1.0f, 1.0f, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.18f, 1.36f, 0.05f}, {0.36f, 0.52f, 6.1f}, P.base);
    b.box({sx * 1.365f, 1.2f, 0.05f}, {0.02f, 0.08f, 6.0f}, P.dk);
    b.box({sx * 1.37f, 1.48f, 2.2f}, {0.02f, 0.1f, 0.2f}, P.glass);
  }
  b.box({0.0f, 1.735f, -0.5f}, {1.8f, 0.07f, 4.6f}, P.lt);
  b.box({0.5f, 1.72f, 2.15f}, {0.6f, 0.05f, 0.5f}, P.dk);
  b.box({0.5f, 1.8f, 2.38f}, {0.3f, 0.1f, 0.04f}, P.glass, {-0.5f, 0.0f, 0.0f});
  headlights(b, P, 0.75f, 1.25f, 3.08f);
  tail_lights(b, P, 0.8f, 1.3f, -3.27f);
  b.box({0.0f, 1.05f, -3.18f}, {1.3f, 1.0f, 0.05f}, P.dk, {-0.35f, 0.0f, 0.0f});
  for (const float x : {-0.45f, 0.45f}) b.box({x, 1.78f, -2.6f}, {0.8f, 0.02f, 0.9f}, P.dk);
  _add(content, b, "hull");

  // From here coordinates are relative to the turret node, and the gun's to a node inside the
  // turret. With nothing turned, the gun's origin lies at y 1.8 + 0.62 = 2.42 and z 0.45 + 0.42 =
  // 0.87 in the hull's space.
  Node3D* turret = _turret_node(root, content, {0.0f, 1.8f, 0.45f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.22f, 0.0f}, 0.42f, 0.38f, 14, P.dk);
  t.box({0.0f, 0.43f, 0.0f}, {0.66f, 0.42f, 0.78f}, P.base);
  t.box({0.2f, 0.72f, 0.25f}, {0.2f, 0.16f, 0.22f}, P.dark);
  t.box({0.2f, 0.72f, 0.365f}, {0.14f, 0.08f, 0.01f}, P.glass);
  t.box({-0.45f, 0.45f, 0.0f}, {0.22f, 0.3f, 0.5f}, P.dk);
  _add(*turret, t, "turret_mesh");
  MB g;
  gun_tube(g, P, {0.0f, 0.0f, 0.0f}, {0.16f, 0.18f, 0.3f}, P.metal, {{0.0f, 1.15f, 0.045f, 0.04f}}, 8);
  _barrel_node(root, *turret, g, {0.0f, 0.62f, 0.42f}, 0.12);
}

void UnitModels::_det_stryker(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 5; ++k) {
      // Five panels 1.15 apart from z -2.5 to 2.1, each 0.86 long, which leaves 0.29 between them.
      // The bolt rows stop 0.33 from the centre, inside the half length of 0.43.
      const float z = -2.5f + 1.15f * static_cast<float>(k);
      b.box({sx * 1.37f, 1.38f, z}, {0.03f, 0.36f, 0.86f}, P.dk);
      for (const float y : {1.28f, 1.48f}) {
        _d_boltline(b, {sx * 1.39f, y, z - 0.33f}, {sx * 1.39f, y, z + 0.33f}, 4, 0.03f, P.metal);
      }
    }
    for (int k = 0; k < 4; ++k) {
      // Posts at z -2.4, -1.2, 0 and 1.2 rise from 1.77, the top of the deck plate, to the rail at
      // 1.95. The rail is five pieces laid end to end from -2.4 to 2.1, so their step must equal
      // their length of 0.9.
      const float z = -2.4f + 1.2f * static_cast<float>(k);
      _d_bar(b, {sx * 0.85f, 1.77f, z}, {sx * 0.85f, 1.95f, z}, 0.04f, P.metal);
    }
    for (int k = 0; k < 5; ++k) {
      const float z = -2.4f + 0.9f * static_cast<float>(k);
      _d_bar(b, {sx * 0.85f, 1.95f, z}, {sx * 0.85f, 1.95f, z + 0.9f}, 0.035f, P.metal);
    }
    _d_bag(b, {sx * 0.65f, 1.9f, 1.5f}, {0.3f, 0.24f, 0.6f}, P.tarp);
    whip(b, P, {sx * 0.8f, 1.78f, -2.95f}, 1.52f);
  }
  lamp_guards(b, P, 0.75f, 1.25f, 3.1f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.8f, 3.34f, 0.34f);
  lamp_guards(b, P, 0.8f, 1.3f, -3.27f, -1.0f);
  mirrors(b, P, 1.0f, 1.5f, 2.6f, 1.5f);
  _d_hatch(b, {0.5f, 1.77f, 1.7f}, 0.28f, P.lt, P.dk);
  for (const float x : {0.25f, 0.5f, 0.75f}) _d_peri(b, {x, 1.8f, 2.05f}, 0.16f, P.dk, P.glass);
  for (int k = 0; k < 3; ++k) {
    const float z = -1.9f + 1.0f * static_cast<float>(k);
    b.box({-0.3f, 1.785f, z}, {1.28f, 0.03f, 0.86f}, P.dk);
    b.box({-0.3f, 1.81f, z}, {1.1f, 0.03f, 0.7f}, P.lt);
    b.box({-0.3f, 1.84f, z + 0.3f}, {0.3f, 0.03f, 0.04f}, P.metal);
    _d_boltline(b, {-0.8f, 1.81f, z - 0.4f}, {0.2f, 1.81f, z - 0.4f}, 5, 0.03f, P.metal);
  }
  _d_grille(b, {0.5f, 1.78f, 1.15f}, 0.6f, 0.5f, 5, P.dk, P.dark);
  _d_grille(b, {0.0f, 1.78f, -2.95f}, 1.5f, 0.3f, 5, P.dk, P.dark);
  b.box({0.0f, 0.95f, 3.33f}, {1.9f, 0.3f, 0.04f}, P.dk, {0.6f, 0.0f, 0.0f});
  _d_boltline(b, {-0.8f, 0.98f, 3.36f}, {0.8f, 0.98f, 3.36f}, 7, 0.04f, P.metal);
  b.box({0.0f, 1.3f, -3.35f}, {0.3f, 0.05f, 0.05f}, P.metal);
  for (const float x : {-0.45f, 0.45f}) b.box({x, 1.6f, -3.28f}, {0.14f, 0.1f, 0.1f}, P.metal);
  tow_hooks(b, P, 0.6f, 0.9f, -3.2f, -0.3f);
  _add(content, b, "detail_hull");
  // Turret and barrel details are skipped when root has no such node, so the base model has to be
  // in place before this runs.
  if (root.turret) {
    MB t;
    t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.05f, 0.0f}, 0.47f, 0.47f, 14, P.dk);
    _d_boltline(t, {-0.25f, 0.5f, 0.4f}, {0.25f, 0.5f, 0.4f}, 5, 0.03f, P.metal);
    t.box({0.0f, 0.655f, -0.1f}, {0.5f, 0.02f, 0.5f}, P.dk);
    _d_bar(t, {-0.3f, 0.5f, 0.39f}, {-0.3f, 0.62f, 0.39f}, 0.03f, P.metal);
    _d_bag(t, {0.0f, 0.4f, -0.5f}, {0.4f, 0.24f, 0.2f}, P.tarp);
    _add(*root.turret, t, "detail_turret");
  }
  if (root.barrel) {
    MB g;
    g.cyl({0.0f, 0.0f, 0.35f}, {0.0f, 0.0f, 0.41f}, 0.058f, 0.058f, 8, P.gun);
    g.cyl({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.08f}, 0.062f, 0.062f, 8, P.gun);
    _add(*root.barrel, g, "detail_barrel");
  }
}

// ---- The Humvee chassis and its two vehicles.

void UnitModels::_humvee_chassis(UnitModel& root, Node3D& content, const Palette& P, float length, float z,
                                 float /*height*/) {
  for (const float axle : {-1.45f, 1.55f}) _wheel_axle(content, root, axle, 1.02f, 0.44f, 0.28f, 0.44f, P.dk, P.rubber);
  MB b;
  b.box({0.0f, 0.6f, 0.05f}, {1.2f, 0.35f, 4.4f}, P.dk);
  b.prism_x({{HOOD_BACK, 0.7f}, {HOOD_FRONT, 0.7f}, {HOOD_FRONT, 1.3f}, {HOOD_FRONT - 0.12f, 1.42f}, {HOOD_BACK, 1.42f}},
            -0.95f, 0.95f, P.base);
  b.box({0.0f, 1.05f, HOOD_FRONT + 0.01f}, {1.7f, 0.34f, 0.02f}, P.dark);
  b.box({0.0f, 1.3f, (CAB_BACK + HOOD_BACK) / 2.0f}, {2.0f, 0.96f, HOOD_BACK - CAB_BACK}, P.base);
  b.box({0.0f, CAB_TOP - 0.02f, (CAB_BACK + HOOD_BACK) / 2.0f}, {1.9f, 0.04f, 1.6f}, P.lt);
  b.box({0.0f, 1.58f, HOOD_BACK + 0.03f}, {1.76f, 0.5f, 0.03f}, P.glass, {-0.36f, 0.0f, 0.0f});
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.005f, 1.55f, 0.35f}, {0.02f, 0.36f, 0.7f}, P.glass);
    b.box({sx * 1.005f, 1.05f, 0.0f}, {0.02f, 0.4f, 1.4f}, P.dk);
  }
  headlights(b, P, 0.7f, 0.95f, HOOD_FRONT);
  // z is the centre of the rear body and length its full extent, so this is its back face: -1.25 -
  // 0.925 = -2.175 for _avenger, -1.15 - 0.95 = -2.1 for _tlq17. The other end runs past CAB_BACK
  // into the cab, to -0.325 or -0.2, which closes the joint.
  const float rear = z - length / 2.0f;
  tail_lights(b, P, 0.85f, 1.2f, rear);
  b.box({0.0f, 0.62f, HOOD_FRONT + 0.07f}, {2.0f, 0.18f, 0.12f}, P.metal);
  b.box({0.0f, REAR_TOP - 0.375f, z}, {1.95f, 0.75f, length}, P.base);
  b.box({0.0f, REAR_TOP + 0.015f, z}, {1.85f, 0.03f, length - 0.1f}, P.lt);
  _add(content, b, "hull");
}

void UnitModels::_det_humvee(Node3D& content, const glm::vec4& base, std::string_view variant) {
  const Palette P = _pal(base);
  MB b;
  for (int k = 0; k < 5; ++k) b.box({0.0f, 1.43f, 1.1f + 0.22f * static_cast<float>(k)}, {1.2f, 0.02f, 0.08f}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float z : {1.2f, 2.1f}) b.box({sx * 0.96f, 1.3f, z}, {0.03f, 0.1f, 0.08f}, P.metal);
    for (int k = 0; k < 4; ++k) {
      b.box({sx * (0.15f + 0.2f * static_cast<float>(k)), 1.05f, HOOD_FRONT + 0.03f}, {0.04f, 0.32f, 0.03f}, P.metal);
    }
    for (const float z : {-0.3f, 0.85f}) b.box({sx * 1.015f, 1.3f, z}, {0.01f, 0.9f, 0.03f}, P.dk);
    b.box({sx * 1.02f, 1.2f, 0.6f}, {0.03f, 0.04f, 0.14f}, P.metal);
    b.box({sx * 1.02f, 0.55f, 0.05f}, {0.2f, 0.04f, 1.6f}, P.metal);
    // Centred on the axle positions of _humvee_chassis; a moved axle needs the same change here.
    for (const float z : {-1.45f, 1.55f}) b.box({sx * 1.02f, 0.96f, z}, {0.34f, 0.05f, 1.0f}, P.dk);
  }
  lamp_guards(b, P, 0.7f, 0.95f, HOOD_FRONT + 0.05f, 1.0f);
  tow_hooks(b, P, 0.5f, 0.6f, HOOD_FRONT + 0.13f, 0.045f);
  mirrors(b, P, 1.0f, 1.45f, HOOD_BACK - 0.05f, 1.405f);
  // The back face that _humvee_chassis works out from length and z, written out again; a variant
  // other than "tlq" takes the _avenger value. If those arguments change, the guards part from the
  // tail lights unless this follows.
  const float rear = variant == "tlq" ? -2.1f : -2.175f;
  lamp_guards(b, P, 0.85f, 1.2f, rear, -1.0f);
  for (const float x : {-0.45f, 0.45f}) b.box({x, 1.42f, HOOD_BACK + 0.2f}, {0.5f, 0.02f, 0.03f}, P.dark, {0.0f, 0.0f, 0.3f});
  for (const float x : {-0.6f, 0.0f, 0.6f}) b.box({x, CAB_TOP + 0.01f, 0.02f}, {0.06f, 0.03f, 1.5f}, P.dk);
  if (variant == "tlq") {
    b.box({0.4f, 2.1f, -1.6f}, {0.6f, 0.25f, 0.5f}, P.base);
    _d_grille(b, {0.4f, 2.24f, -1.6f}, 0.5f, 0.4f, 5, P.dk, P.dark);
    b.cyl({-1.0f, 1.15f, -1.5f}, {-1.0f, 1.15f, -1.1f}, 0.3f, 0.3f, 12, P.dk);
    b.cyl({-1.0f, 1.15f, -1.55f}, {-1.0f, 1.15f, -1.05f}, 0.08f, 0.08f, 8, P.metal);
    b.box({-0.5f, CAB_TOP + 0.05f, 0.6f}, {0.12f, 0.08f, 0.12f}, P.light);
  }
  _add(content, b, "detail_hull");
}

void UnitModels::_avenger(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  _humvee_chassis(root, content, P, 1.85f, -1.25f, 0.75f);
  Node3D* turret = _turret_node(root, content, {0.0f, 1.62f, -1.0f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.18f, 0.0f}, 0.72f, 0.66f, 16, P.dk);
  t.box({0.0f, 0.43f, 0.0f}, {1.7f, 0.5f, 1.3f}, P.base);
  t.box({0.0f, 0.695f, 0.0f}, {1.6f, 0.03f, 1.2f}, P.lt);
  const V pod_turn(-0.34f, 0.0f, 0.0f);
  const glm::mat3 turn = Node3D::basis_of(pod_turn);
  for (const float sx : {-1.0f, 1.0f}) {
    const V centre(sx * 0.95f, 0.78f, 0.05f);
    t.box(centre, {0.62f, 0.52f, 1.05f}, P.dk, pod_turn);
    for (const float dx : {-0.14f, 0.14f}) {
      // An offset within the pod is turned before the centre is added, because the pod box turns
      // about its own centre. With -0.34 about x the front rises: 0.525, half the pod's depth,
      // becomes about 0.175 up and 0.495 forward, which puts the mouth at y 0.955, z 0.545.
      const V mouth = centre + turn * V(dx, 0.0f, 0.525f);
      const V along = turn * V(0.0f, 0.0f, 0.02f);
      t.cyl(mouth - along, mouth + along, 0.11f, 0.11f, 10, P.base);
      // Runs 0.03 forward, past the 0.02 of the wider ring, so the dark end is not hidden inside
      // it.
      t.cyl(mouth, mouth + along * 1.5f, 0.09f, 0.09f, 10, P.dark);
    }
  }
  t.box({0.0f, 0.75f, 0.3f}, {0.2f, 0.14f, 0.3f}, P.metal);
  t.box({0.0f, 0.8f, 0.92f}, {0.08f, 0.08f, 0.95f}, P.metal);
  t.box({-0.5f, 0.82f, 0.4f}, {0.22f, 0.2f, 0.25f}, P.dk);
  t.box({-0.5f, 0.83f, 0.53f}, {0.16f, 0.1f, 0.01f}, P.glass);
  _add(*turret, t, "turret_mesh");
}

void UnitModels::_det_avenger(UnitModel& root, Node3D& content, const glm::vec4& base) {
  _det_humvee(content, base, "avenger");
  if (!root.turret) return;
  const Palette P = _pal(base);
  MB t;
  _d_boltline(t, {-0.4f, 0.1f, 0.7f}, {0.4f, 0.1f, 0.7f}, 6, 0.03f, P.metal);
  t.cyl({0.0f, 0.18f, 0.0f}, {0.0f, 0.2f, 0.0f}, 0.7f, 0.7f, 16, P.dk);
  const V pod_turn(-0.34f, 0.0f, 0.0f);
  const glm::mat3 turn = Node3D::basis_of(pod_turn);
  for (const float sx : {-1.0f, 1.0f}) {
    const V centre(sx * 0.95f, 0.78f, 0.05f);
    for (const float dx : {-0.14f, 0.14f}) {
      // Set 0.03 beyond the mouth used in _avenger: this ring spans 0.54 to 0.57 along the pod and
      // covers the dark end there at 0.555, so a new dark core follows, ending at 0.573.
      const V mouth = centre + turn * V(dx, 0.0f, 0.555f);
      const V along = turn * V(0.0f, 0.0f, 0.015f);
      t.cyl(mouth - along, mouth + along, 0.105f, 0.105f, 10, P.metal);
      t.cyl(mouth, mouth + along * 1.2f, 0.07f, 0.07f, 10, P.dark);
    }
    t.box(centre + turn * V(0.0f, 0.27f, 0.0f), {0.5f, 0.02f, 0.1f}, P.metal, pod_turn);
    t.box(centre + turn * V(0.0f, -0.27f, 0.0f), {0.5f, 0.02f, 0.8f}, P.dk, pod_turn);
  }
  t.box({0.0f, 0.99f, 0.55f}, {0.6f, 0.5f, 0.04f}, P.base);
  t.box({0.35f, 0.8f, 0.45f}, {0.2f, 0.2f, 0.2f}, P.dk);
  t.box({-0.5f, 0.86f, 0.4f}, {0.3f, 0.26f, 0.32f}, P.dk);
  // The housing before this reaches z 0.56 and encloses the glass from _avenger, whose face is at
  // 0.535, so a new pane goes in front.
  t.box({-0.5f, 0.88f, 0.565f}, {0.2f, 0.12f, 0.01f}, P.glass);
  _d_bar(t, {0.6f, 0.7f, -0.5f}, {0.6f, 1.0f, -0.5f}, 0.04f, P.metal);
  _add(*root.turret, t, "detail_turret");
}

void UnitModels::_tlq17(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  _humvee_chassis(root, content, P, 1.9f, -1.15f, 0.75f);
  MB e;
  e.box({0.0f, 1.77f, -1.15f}, {1.9f, 0.42f, 1.9f}, P.dk);
  const V lean(-0.25f, 0.0f, 0.0f);
  const glm::mat3 turn = Node3D::basis_of(lean);
  const V panel(0.0f, 2.95f, -1.85f);
  e.box(panel, {2.2f, 1.5f, 0.16f}, P.base, lean);
  // Layers in the panel's own tilted space: half its thickness is 0.08, this face spans 0.08 to
  // 0.10, and the bars at 0.13 with radius 0.035 begin at 0.095, so each meets the one behind it.
  e.box(panel + turn * V(0.0f, 0.0f, 0.09f), {1.9f, 1.25f, 0.02f}, P.dark, lean);
  for (const float x : {-0.6f, 0.0f, 0.6f}) {
    e.cyl(panel + turn * V(x, -0.45f, 0.13f), panel + turn * V(x, 0.45f, 0.13f), 0.035f, 0.035f, 6, P.metal);
  }
  for (const float x : {-0.8f, 0.8f}) _d_bar(e, {x, 1.98f, -1.0f}, panel + turn * V(x, 0.0f, -0.08f), 0.06f, P.metal);
  // Each pair is an x position and a height above the box top at 1.98, so the rods end at y 3.68
  // and 3.28.
  for (const auto& [x, high] : {std::pair{-0.9f, 1.7f}, std::pair{0.9f, 1.3f}}) {
    e.cyl({x, 1.98f, -0.35f}, {x, 1.98f + high, -0.35f}, 0.02f, 0.008f, 5, P.metal, false);
  }
  e.box({0.4f, 2.18f, -0.8f}, {0.7f, 0.4f, 0.6f}, P.dk);
  e.box({0.5f, CAB_TOP + 0.1f, 0.2f}, {0.5f, 0.2f, 0.5f}, P.dk);
  _add(content, e, "hull_ew");
}

}  // namespace quarn
