/*
 * Builds a howitzer, a truck-mounted launcher, a trailer-mounted launcher and a trailer-mounted
 * radar, with base builders for the main shapes and _det_ builders for the fittings. Hull parts go
 * to content, while parts that turn go to the node returned by _turret_node; only the howitzer
 * also has a barrel node. Detail builders reach these nodes through root, so the base builder runs
 * first, and without a turret they stop after the hull detail. The pod, canister block and radar
 * array are each laid out in a TiltedFrame, which keeps base and detail parts at the same tilt.
 */
#include "models/ground_parts.h"
#include "models/unit_models.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

using V = glm::vec3;

const TrackRun M109_TRACKS = {-3.62f, 3.62f, 1.72f, 0.68f, 1.1f, 0.36f, 0.32f, 6, 0.36f, 0.5f, 1.16f, 0.0f, 8};

// The HIMARS pod: 1.15 above the turntable, its front raised 0.2 rad.
const TiltedFrame POD = {{0.0f, 1.15f, 0.0f}, {-0.2f, 0.0f, 0.0f}};
// The Patriot canister block: 1.75 above the pivot, raised 0.62 rad.
const TiltedFrame BLOCK = {{0.0f, 1.75f, 0.0f}, {-0.62f, 0.0f, 0.0f}};
// The TPQ-53 array: 2.6 above and 0.15 behind the pivot, its face turned 0.14 rad upward.
const TiltedFrame ARRAY = {{0.0f, 2.6f, -0.15f}, {-0.14f, 0.0f, 0.0f}};

// Each trailer table feeds both trailer and trailer_detail, so a change reaches both, but not the
// equipment boxes and turret heights given as literals in the builders.
const Trailer PATRIOT = {1.7f, 7.2f, 1.15f, {-1.95f, 1.75f}, 1.28f, 0.52f, 0.36f, 0.95f, 2.8f, 4.52f};
const Trailer TPQ53 = {1.6f, 5.6f, 1.14f, {-1.55f, 1.55f}, 1.22f, 0.5f, 0.34f, 0.88f, 2.2f, 3.86f};

}  // namespace

// ---- M109 self-propelled howitzer.

void UnitModels::_m109(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  // Skirts are passed here, so the helper makes the side plates and the loop below adds only the
  // shelves above the tracks.
  tracked_hull(b, P, M109_TRACKS, Skirts{1.775f, 0.5f, 1.16f, -3.3f, 3.3f, 7, 0.92f}, {0.0f, 0.7f, 0.0f},
               {2.0f, 0.7f, 7.0f},
               {{-3.6f, 0.95f}, {-3.6f, 1.88f}, {1.9f, 1.88f}, {3.78f, 1.2f}, {3.78f, 0.95f}, {3.3f, 0.75f}},
               1.18f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.47f, 1.16f, 0.0f}, {0.6f, 0.06f, 7.3f}, P.base);
  // The front plate falls 0.68 over 1.88, about 0.347 rad, so a turn of 0.35 lays this panel on
  // it.
  b.box({0.0f, 1.55f, 2.85f}, {2.2f, 0.04f, 1.9f}, P.dk, {0.35f, 0.0f, 0.0f});
  headlights(b, P, 1.45f, 1.32f, 3.68f);
  tail_lights(b, P, 1.4f, 1.5f, -3.6f);
  b.box({0.0f, 0.7f, -3.76f}, {1.8f, 0.6f, 0.08f}, P.metal);
  for (const float x : {-0.7f, 0.7f}) _d_bar(b, {x, 1.3f, -3.62f}, {x, 0.42f, -4.04f}, 0.1f, P.metal, 6);
  _add(content, b, "hull");

  Node3D* turret = _turret_node(root, content, {0.0f, 1.88f, -0.55f});
  MB t;
  const std::vector<glm::vec2> section = {{-1.42f, 0.0f}, {1.42f, 0.0f}, {1.42f, 0.85f}, {1.1f, 1.42f}, {-1.1f, 1.42f},
                                          {-1.42f, 0.85f}};
  t.prism_z(section, -1.85f, 1.45f, P.base);
  std::vector<glm::vec2> front = section;
  // Shrinks a copy of the outline for the turret nose: the corner {1.42, 0.85} becomes about
  // {1.278, 0.832}, and the floor rises from 0 to 0.05. The nose starts at z = 1.45, exactly where
  // the main body ends, so the two join with a small step.
  for (glm::vec2& p : front) p = {p.x * 0.9f, p.y * 0.92f + 0.05f};
  t.prism_z(front, 1.45f, 2.0f, P.base, P.dk);
  t.box({0.0f, 1.435f, -0.3f}, {1.9f, 0.03f, 3.0f}, P.lt);
  t.cyl({0.7f, 1.42f, -1.1f}, {0.7f, 1.68f, -1.1f}, 0.36f, 0.34f, 14, P.dk);
  t.box({-0.8f, 1.55f, 1.3f}, {0.3f, 0.26f, 0.36f}, P.dk);
  t.box({-0.8f, 1.56f, 1.485f}, {0.22f, 0.14f, 0.02f}, P.glass);
  t.cyl({-0.8f, 1.42f, 0.7f}, {-0.8f, 1.5f, 0.7f}, 0.22f, 0.22f, 12, P.dk);
  // The rack floor runs from z = -2.85 to -1.85, meeting the turret's rear wall. The back and side
  // plates below are set to the same limits.
  t.box({0.0f, 0.4f, -2.35f}, {2.6f, 0.05f, 1.0f}, P.dk);
  t.box({0.0f, 0.65f, -2.83f}, {2.6f, 0.5f, 0.04f}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) {
    t.box({sx * 1.28f, 0.6f, -2.35f}, {0.04f, 0.4f, 1.0f}, P.dk);
    whip(t, P, {sx * 1.0f, 1.42f, -1.75f}, 1.98f);
  }
  t.box({0.0f, 0.62f, -2.35f}, {1.8f, 0.4f, 0.6f}, P.tarp);
  _add(*turret, t, "turret_mesh");

  MB g;
  // The last sleeve starts at 5.7, inside the tube that ends at 5.9, so the two overlap and no gap
  // can show.
  gun_tube(g, P, {0.0f, 0.0f, 0.1f}, {0.62f, 0.56f, 0.6f}, P.dk,
           {{0.0f, 2.6f, 0.145f, 0.13f},
            {2.6f, 3.3f, 0.2f, 0.2f},
            {3.3f, 5.9f, 0.125f, 0.1f},
            {5.7f, 6.15f, 0.16f, 0.16f}},
           12);
  _barrel_node(root, *turret, g, {0.0f, 0.92f, 1.85f}, 0.55);
}

void UnitModels::_det_m109(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, M109_TRACKS, 18, 0.28f, 0.1f, 0.26f, 0.24f);
  // Just outside the skirt position of 1.775, with both rows between the 0.5 and 1.16 given to
  // Skirts.
  for (const float y : {1.08f, 0.58f}) bolt_pair(b, {1.78f, y, -3.3f}, {1.78f, y, 3.3f}, 15, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 6; ++k) b.box({sx * 1.75f, 1.19f, -3.0f + 1.2f * static_cast<float>(k)}, {0.06f, 0.06f, 0.3f}, P.dk);
  }
  lamp_guards(b, P, 1.45f, 1.32f, 3.7f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.9f, 3.78f, 0.33f);
  lamp_guards(b, P, 1.4f, 1.5f, -3.62f, -1.0f);
  _d_hatch(b, {0.0f, 1.9f, 2.2f}, 0.3f, P.lt, P.dk);
  for (const float x : {-0.3f, 0.0f, 0.3f}) _d_peri(b, {x, 1.92f, 2.6f}, 0.18f, P.dk, P.glass);
  _d_grille(b, {0.65f, 1.9f, 1.5f}, 0.8f, 0.6f, 6, P.dk, P.dark);
  _d_grille(b, {0.0f, 1.9f, -3.35f}, 2.0f, 0.3f, 5, P.dk, P.dark);
  for (const float x : {-1.0f, 1.0f}) b.box({x, 1.92f, 3.0f}, {0.06f, 0.1f, 0.12f}, P.metal);
  tow_hooks(b, P, 1.0f, 0.9f, -3.6f, -0.3f);
  _add(content, b, "detail_hull");
  if (!root.turret) return;

  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    _d_boltline(t, {sx * 1.43f, 0.75f, -1.7f}, {sx * 1.43f, 0.75f, 1.3f}, 12, 0.035f, P.metal);
    _d_boltline(t, {sx * 1.43f, 0.2f, -1.7f}, {sx * 1.43f, 0.2f, 1.3f}, 10, 0.035f, P.metal);
    for (int k = 0; k < 3; ++k) {
      const float z = -1.4f + 0.9f * static_cast<float>(k);
      // These rails run along the sloping shoulder. At y = 1.2 the shoulder is at about x = 1.22,
      // so a rail at 1.3 stands clear of it like a handle.
      _d_bar(t, {sx * 1.3f, 1.2f, z - 0.25f}, {sx * 1.3f, 1.2f, z + 0.25f}, 0.04f, P.dk);
    }
    t.box({sx * 1.0f, 1.46f, 0.9f}, {0.08f, 0.08f, 0.12f}, P.metal);
    _d_smoke(t, {sx * 1.3f, 0.9f, 1.3f}, 4, sx, P);
  }
  vision_ring(t, P, {0.7f, 1.55f, -1.1f}, 0.34f, 8);
  _d_hatch(t, {0.7f, 1.68f, -1.1f}, 0.26f, P.lt, P.dk);
  // The two offsets combine to x = -0.5, 0 and 0.5, leaving 0.1 between panels 0.4 wide.
  for (int k = 0; k < 3; ++k) t.box({-0.3f + 0.5f * static_cast<float>(k) - 0.2f, 1.46f, -0.1f}, {0.4f, 0.02f, 0.6f}, P.dk);
  _d_boltline(t, {-0.9f, 1.45f, 1.35f}, {0.9f, 1.45f, 1.35f}, 8, 0.035f, P.metal);
  whip(t, P, {-1.0f, 1.42f, 1.1f}, 0.2f);
  t.box({0.0f, 1.46f, -1.6f}, {1.2f, 0.02f, 0.4f}, P.dk);
  t.box({0.0f, 0.9f, -2.87f}, {1.55f, 0.95f, 0.03f}, P.dk);
  for (const float x : {-0.6f, 0.6f}) t.box({x, 0.9f, -2.895f}, {0.06f, 0.9f, 0.02f}, P.metal);
  t.box({0.0f, 0.8f, -2.9f}, {0.3f, 0.05f, 0.04f}, P.metal);
  _d_bag(t, {0.6f, 0.9f, -2.4f}, {0.6f, 0.3f, 0.4f}, P.tarp);
  _add(*root.turret, t, "detail_turret");
  if (root.barrel) {
    MB g;
    // x is the distance along the gun and y the radius; z is unused. The last two bands sit on the
    // sleeve of radius 0.2 that runs from 2.6 to 3.3.
    for (const V& c : {V(0.6f, 0.16f, 0.0f), V(2.75f, 0.215f, 0.0f), V(3.15f, 0.215f, 0.0f)}) {
      g.cyl({0.0f, 0.0f, c.x - 0.05f}, {0.0f, 0.0f, c.x + 0.05f}, c.y, c.y, 12, P.gun);
    }
    g.box({0.0f, 0.14f, 5.4f}, {0.1f, 0.08f, 0.16f}, P.metal);
    _add(*root.barrel, g, "detail_m109");
  }
}

// ---- HIMARS.

void UnitModels::_himars(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  for (const float z : {-2.65f, -1.25f, 2.55f}) _wheel_axle(content, root, z, 1.06f, 0.56f, 0.36f, 0.56f, P.dk, P.rubber);
  MB b;
  b.box({0.0f, 0.95f, 0.35f}, {1.5f, 0.4f, 6.9f}, P.dk);
  // How far the windscreen leans back over its 0.6 height at 0.22 rad: about 0.134, which puts the
  // cab's top front edge at z = 3.816. The glass is centred at half this distance plus 0.01, so it
  // lies on the slope and just in front of it. Changing the angle means changing the glass turns
  // too.
  const float rake = 0.6f * std::tan(0.22f);
  b.prism_x({{2.0f, 0.97f}, {3.95f, 0.97f}, {3.95f, 1.97f}, {3.95f - rake, 2.57f}, {2.0f, 2.57f}}, -1.18f, 1.18f, P.base);
  b.box({0.0f, 2.58f, 2.95f}, {2.2f, 0.02f, 1.7f}, P.lt);
  b.box({0.0f, 2.27f, 3.95f - rake / 2.0f + 0.01f}, {2.0f, 0.6f, 0.03f}, P.glass, {-0.22f, 0.0f, 0.0f});
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.1f, 2.27f, 3.86f}, {0.14f, 0.5f, 0.03f}, P.glass, {-0.22f, sx * 0.6f, 0.0f});
    b.box({sx * 1.185f, 2.2f, 3.2f}, {0.02f, 0.45f, 0.7f}, P.glass);
    b.box({sx * 1.185f, 1.5f, 2.9f}, {0.02f, 0.6f, 0.9f}, P.dk);
    b.box({sx * 1.1f, 2.66f, 3.85f}, {0.05f, 0.14f, 0.05f}, P.metal);
    b.box({sx * 1.0f, 1.6f, 1.98f}, {0.06f, 0.1f, 0.04f}, P.red);
  }
  headlights(b, P, 0.85f, 1.25f, 3.95f);
  b.box({0.0f, 0.95f, 3.92f}, {2.4f, 0.2f, 0.1f}, P.metal);
  b.box({0.0f, 1.45f, 3.96f}, {1.5f, 0.55f, 0.02f}, P.dark);
  b.box({0.0f, 1.55f, 1.2f}, {2.0f, 0.75f, 1.5f}, P.dk);
  _add(content, b, "hull");

  Node3D* turret = _turret_node(root, content, {0.0f, 1.42f, -1.55f}, 1.15);
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.3f, 0.0f}, 0.62f, 0.58f, 14, P.dk);
  t.box({0.0f, 0.45f, 0.0f}, {1.9f, 0.3f, 2.2f}, P.dk);
  POD.box(t, {0.0f, 0.0f, 0.0f}, {2.2f, 1.25f, 3.4f}, P.base);
  POD.box(t, {0.0f, 0.64f, 0.0f}, {2.1f, 0.03f, 3.3f}, P.lt);
  // Rotation without the pod's centre, for offsets from a point that is already in turret space.
  // POD.at would add the centre a second time.
  const glm::mat3 turn = Node3D::basis_of(POD.turn);
  for (const float x : {-0.5f, 0.5f}) {
    for (const float y : {-0.3f, 0.3f}) {
      // 1.7 is half the pod's length, so the mouth lies on its front face.
      const V mouth = POD.at({x, y, 1.7f});
      t.cyl(mouth, mouth + turn * V(0.0f, 0.0f, 0.02f), 0.24f, 0.24f, 12, P.dark);
      t.box(mouth + turn * V(0.0f, 0.12f, 0.03f), {0.5f, 0.24f, 0.02f}, P.dark, POD.turn);
    }
  }
  // 0.02 proud at the sides but 0.025 inside the top and bottom, so these bands show only on the
  // pod's flanks.
  for (const float z : {-1.1f, 0.0f, 1.1f}) POD.box(t, {0.0f, 0.0f, z}, {2.24f, 1.2f, 0.1f}, P.dk);
  _add(*turret, t, "turret_mesh");
}

void UnitModels::_det_himars(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.19f, 1.6f, 2.45f}, {0.01f, 1.1f, 0.02f}, P.dk);
    b.box({sx * 1.2f, 1.7f, 2.6f}, {0.03f, 0.04f, 0.14f}, P.metal);
    for (const float y : {0.75f, 1.05f}) b.box({sx * 1.15f, y, 2.6f}, {0.2f, 0.04f, 0.3f}, P.metal);
    mirrors(b, P, 1.18f, 2.0f, 3.7f, 1.385f);
    b.box({sx * 0.85f, 1.07f, 3.97f}, {0.14f, 0.08f, 0.03f}, P.light);
    b.cyl({sx * 0.95f, 1.05f, 0.0f}, {sx * 0.95f, 1.05f, 1.0f}, 0.26f, 0.26f, 10, P.dk);
    b.box({sx * 0.9f, 1.05f, -0.5f}, {0.3f, 0.35f, 0.5f}, P.dk);
    b.cyl({sx * 0.9f, 0.9f, 1.3f}, {sx * 0.9f, 0.9f, 1.9f}, 0.13f, 0.13f, 8, P.metal);
  }
  lamp_guards(b, P, 0.85f, 1.25f, 3.97f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.85f, 3.9f, 0.1f);
  for (int k = 0; k < 5; ++k) b.box({0.0f, 1.25f + 0.1f * static_cast<float>(k), 3.975f}, {1.5f, 0.03f, 0.02f}, P.metal);
  b.box({0.0f, 0.95f, 3.9f}, {0.5f, 0.25f, 0.12f}, P.dk);
  b.cyl({-0.2f, 0.95f, 3.955f}, {0.2f, 0.95f, 3.955f}, 0.08f, 0.08f, 8, P.metal);
  b.box({0.0f, 0.8f, 3.96f}, {0.4f, 0.12f, 0.02f}, P.lt);
  for (const float x : {-0.45f, 0.45f}) b.box({x, 1.98f, 3.93f}, {0.5f, 0.02f, 0.03f}, P.dark, {0.0f, 0.0f, 0.4f});
  for (int k = 0; k < 5; ++k) b.box({-0.8f + 0.4f * static_cast<float>(k), 2.61f, 3.75f}, {0.1f, 0.05f, 0.06f}, P.light);
  b.box({0.6f, 2.62f, 3.5f}, {0.1f, 0.06f, 0.2f}, P.metal);
  b.cyl({-0.9f, 1.2f, 1.95f}, {-0.9f, 2.7f, 1.95f}, 0.07f, 0.07f, 8, P.metal);
  b.cyl({-0.9f, 2.7f, 1.95f}, {-0.9f, 2.76f, 1.95f}, 0.085f, 0.085f, 8, P.dark);
  b.box({-0.4f, 2.65f, 2.6f}, {0.5f, 0.12f, 0.5f}, P.dk);
  b.cyl({0.0f, 2.0f, 1.92f}, {0.0f, 2.0f, 1.86f}, 0.52f, 0.52f, 14, P.rubber);
  // The hub runs 0.02 past the tyre at both ends, so it shows on both faces.
  b.cyl({0.0f, 2.0f, 1.94f}, {0.0f, 2.0f, 1.84f}, 0.22f, 0.22f, 10, P.dk);
  for (const float x : {-0.55f, 0.55f}) b.box({x, 1.18f, 0.35f}, {0.12f, 0.06f, 6.8f}, P.dk);
  for (int k = 0; k < 4; ++k) b.box({0.0f, 1.18f, -2.8f + 1.7f * static_cast<float>(k)}, {1.3f, 0.05f, 0.1f}, P.dk);
  _add(content, b, "detail_hull");
  if (!root.turret) return;

  MB t;
  const glm::mat3 turn = Node3D::basis_of(POD.turn);
  for (int k = 0; k < 4; ++k) {
    const float z = -1.4f + 0.933f * static_cast<float>(k);
    // Unlike the base bands, these are taller than the pod as well as wider, so they show all the
    // way round.
    POD.box(t, {0.0f, 0.0f, z}, {2.23f, 1.27f, 0.05f}, P.metal);
  }
  for (const float x : {-0.5f, 0.5f}) {
    for (const float y : {-0.3f, 0.3f}) {
      const V mouth = POD.at({x, y, 1.71f});
      t.cyl(mouth, mouth + turn * V(0.0f, 0.0f, 0.03f), 0.26f, 0.26f, 12, P.metal);
    }
  }
  _d_boltline(t, {-0.8f, 0.45f, 1.11f}, {0.8f, 0.45f, 1.11f}, 6, 0.04f, P.metal);
  // The strut rises from the platform top at 0.6 to a point just inside the pod's underside, about
  // y = 0.721, z = 1.005 after the tilt. Ending inside the pod hides the joint.
  for (const float x : {-0.6f, 0.6f}) _d_bar(t, {x, 0.6f, 0.6f}, POD.at({x, -0.62f, 0.9f}), 0.1f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    _d_bar(t, {sx * 0.95f, 0.45f, -0.8f}, {sx * 1.0f, -1.28f, -0.8f}, 0.1f, P.metal);
    // Written in turret space, so the foot's underside is at 1.42 - 1.41 = 0.01 in hull space. A
    // change to the turret height has to be carried into these leg numbers.
    t.box({sx * 1.0f, -1.39f, -0.8f}, {0.3f, 0.04f, 0.3f}, P.dark);
  }
  t.box({0.0f, 0.7f, -1.0f}, {0.6f, 0.2f, 0.3f}, P.dk);
  _d_bar(t, {0.8f, 0.6f, 1.0f}, {0.8f, 0.85f, 1.0f}, 0.05f, P.metal);
  _add(*root.turret, t, "detail_turret");
}

// ---- Patriot launcher trailer.

void UnitModels::_patriot(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  trailer(b, root, content, P, PATRIOT);
  b.box({0.0f, 1.55f, 3.0f}, {1.4f, 0.8f, 1.0f}, P.base);
  b.box({0.0f, 1.965f, 3.0f}, {1.3f, 0.03f, 0.9f}, P.dk);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.16f, -1.55f}, 1.3);
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.35f, 0.0f}, 0.85f, 0.78f, 16, P.dk);
  t.box({0.0f, 0.55f, 0.0f}, {2.7f, 0.4f, 2.6f}, P.dk);
  for (const float x : {-0.43f, 0.43f}) {
    for (const float y : {-0.41f, 0.41f}) {
      // Canisters of 0.86 by 0.82 at these centres meet along the middle and form one block. At
      // the 0.62 rad tilt the block's lower rear edge comes down to about 1.16 + 1.75 - 2.29 =
      // 0.62 in hull space, so a steeper tilt or lower pivot soon brings it near the ground.
      BLOCK.box(t, {x, y, 0.0f}, {0.86f, 0.82f, 5.6f}, P.base);
      BLOCK.box(t, {x, y, 2.81f}, {0.78f, 0.74f, 0.02f}, P.dark);
      BLOCK.box(t, {x, y, 2.6f}, {0.88f, 0.84f, 0.12f}, P.dk);
    }
  }
  for (const float z : {-2.0f, 0.0f, 2.0f}) {
    // These bands stand 0.05 proud of the whole block; the detail bands stand 0.03 proud and fall
    // at other z positions, so they do not hide one another.
    BLOCK.box(t, {0.0f, 0.0f, z}, {1.82f, 1.74f, 0.14f}, P.dk);
  }
  _add(*turret, t, "turret_mesh");
}

void UnitModels::_det_patriot(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  trailer_detail(b, P, PATRIOT);
  // 1.98 is the top of the equipment box's lid and 3.5 its front face, so both must change with
  // that box.
  vents_and_panel(b, P, {0.0f, 1.98f, 3.0f}, 3.5f);
  _add(content, b, "detail_hull");
  if (!root.turret) return;
  MB t;
  for (const float z : {-1.0f, 1.0f, 2.2f}) {
    BLOCK.box(t, {0.0f, 0.0f, z}, {1.78f, 1.7f, 0.06f}, P.metal);
  }
  const glm::mat3 turn = Node3D::basis_of(BLOCK.turn);
  for (const float x : {-0.43f, 0.43f}) {
    for (const float y : {-0.41f, 0.41f}) {
      const V front = BLOCK.at({x, y, 2.8f});
      // The ring starts 0.04 behind the canister's front face and ends 0.02 ahead of it, so it has
      // no visible gap at the back.
      t.cyl(front - turn * V(0.0f, 0.0f, 0.04f), front + turn * V(0.0f, 0.0f, 0.02f), 0.36f, 0.34f, 12, P.metal);
      BLOCK.box(t, {x, y, -2.81f}, {0.6f, 0.6f, 0.02f}, P.metal);
    }
  }
  // Each strut leaves the platform top at y = 0.75 and meets the block's underside, local y =
  // -0.82, at about y = 1.78, z = 1.453.
  for (const float x : {-0.7f, 0.7f})
    _d_bar(t, {x, 0.75f, 0.9f}, BLOCK.at({x, -0.82f, 1.2f}), 0.12f, P.metal);
  t.cyl({-1.2f, 0.8f, 0.0f}, {1.2f, 0.8f, 0.0f}, 0.1f, 0.1f, 10, P.metal);
  _add(*root.turret, t, "detail_turret");
}

// ---- TPQ-53 radar trailer.

void UnitModels::_tpq53(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  trailer(b, root, content, P, TPQ53);
  b.box({0.0f, 1.53f, 2.1f}, {1.35f, 0.78f, 1.1f}, P.base);
  b.box({0.0f, 1.935f, 2.1f}, {1.3f, 0.03f, 1.0f}, P.dk);
  b.box({0.0f, 1.55f, 2.66f}, {1.0f, 0.5f, 0.02f}, P.dk);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.14f, -1.25f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.55f, 0.0f}, 0.72f, 0.62f, 16, P.dk);
  t.box({0.0f, 0.95f, 0.0f}, {1.0f, 0.8f, 0.8f}, P.dk);
  for (const float x : {-1.02f, 1.02f}) {
    for (const float y : {-0.95f, 0.95f}) {
      // Four panels with a gap of 0.1 between columns and 0.08 between rows. The layers build up
      // along the array's own z: panel front at 0.11, dark face to 0.13, then slats to 0.155.
      ARRAY.box(t, {x, y, 0.0f}, {1.94f, 1.82f, 0.22f}, P.base);
      ARRAY.box(t, {x, y, 0.12f}, {1.72f, 1.6f, 0.02f}, P.dark);
      for (const float dy : {-0.5f, 0.0f, 0.5f}) {
        ARRAY.box(t, {x, y + dy, 0.14f}, {1.7f, 0.04f, 0.03f}, P.metal);
      }
    }
  }
  // The strut ends at local z = -0.12, just behind the panel backs at -0.11. After the tilt that
  // is about y = 2.286, z = -0.227.
  for (const float x : {-0.4f, 0.4f})
    _d_bar(t, {x, 1.35f, 0.0f}, ARRAY.at({x, -0.3f, -0.12f}), 0.1f, P.metal);
  _add(*turret, t, "turret_mesh");
}

void UnitModels::_det_tpq53(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  trailer_detail(b, P, TPQ53);
  // The values match the lid top at 1.95 and the front plate's outer face at 2.66 + 0.01.
  vents_and_panel(b, P, {0.0f, 1.95f, 2.1f}, 2.67f);
  _add(content, b, "detail_hull");
  if (!root.turret) return;
  MB t;
  for (const float x : {-1.02f, 1.02f}) {
    for (const float y : {-0.95f, 0.95f}) {
      for (int k = 0; k < 4; ++k) {
        // Gives -0.66, -0.22, 0.22 and 0.66 from the panel's centre. The ribs reach 0.165, 0.01
        // beyond the base slats, so the crossings have no shared front face.
        const float dx = -0.66f + 0.44f * static_cast<float>(k);
        ARRAY.box(t, {x + dx, y, 0.15f}, {0.04f, 1.55f, 0.03f}, P.metal);
      }
      for (const float dy : {-0.75f, 0.75f}) {
        // Both end points go through ARRAY.at, which keeps the bolt row in the tilted face; level
        // end points would drift off it.
        _d_boltline(t, ARRAY.at({x - 0.8f, y + dy, 0.14f}), ARRAY.at({x + 0.8f, y + dy, 0.14f}), 5, 0.04f,
                    P.metal);
      }
      ARRAY.box(t, {x, y, -0.15f}, {1.6f, 0.12f, 0.08f}, P.dk);
    }
  }
  _d_bar(t, {0.6f, 0.0f, 0.0f}, {0.6f, 0.7f, 0.0f}, 0.06f, P.metal);
  t.box({0.0f, 1.45f, 0.0f}, {0.6f, 0.2f, 0.5f}, P.dk);
  _add(*root.turret, t, "detail_turret");
}

}  // namespace quarn
