/*
 * Builds a self-propelled howitzer in two gun lengths and a truck-mounted rocket launcher, with
 * base builders for the main shapes and _det_ builders for the small parts. Base builders create
 * the turret node and, for the howitzer, the barrel node; the detail builders then attach to them
 * through root, so they come second. The launcher's tilted tubes are laid out in the pack's own
 * straight axes and carried into turret space by in_pack. Its tube grid is written out in both
 * builders and must stay the same in both.
 */
#include "models/ground_parts.h"
#include "models/unit_models.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

using V = glm::vec3;

const TrackRun MSTA_TRACKS = {-3.4f, 3.58f, 1.62f, 0.62f, 1.05f, 0.34f, 0.30f, 6, 0.35f, 0.46f, 1.1f, 0.05f, 7};
const Truck BM30 = {-3.76f, 3.51f, {-3.2f, -2.1f, 1.25f, 2.35f}, 1.26f, 0.56f, 2.4f, 1.42f, 1.85f};
// The launch pack: 1.35 above and 0.1 ahead of the turntable, raised 0.2 rad.
const V PACK_CENTRE(0.0f, 1.35f, 0.1f);
// The minus sign matters: a negative turn about x lifts the +z end, which is the front of the
// pack.
const V PACK_TURN(-0.2f, 0.0f, 0.0f);

// Turns the offset first and then adds the centre, so offsets are measured along the tilted pack.
// The point {0, 0, 1.8} becomes about {0, 1.708, 1.864}. Use it for points only; adding it to
// another point would count the centre twice.
V in_pack(const V& offset) { return PACK_CENTRE + Node3D::basis_of(PACK_TURN) * offset; }

}  // namespace

// ---- Self-propelled howitzer; msta has the longer gun.

void UnitModels::_spg_ru(UnitModel& root, Node3D& content, const glm::vec4& base, bool msta) {
  const Palette P = _pal(base);
  MB b;
  tracked_hull(b, P, MSTA_TRACKS, std::nullopt, {0.0f, 0.65f, 0.1f}, {2.0f, 0.6f, 6.7f},
               {{-3.45f, 0.9f}, {-3.45f, 1.72f}, {1.6f, 1.72f}, {3.66f, 1.1f}, {3.66f, 0.85f}, {3.2f, 0.65f}},
               1.16f);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.44f, 1.1f, 0.1f}, {0.57f, 0.06f, 7.0f}, P.base);
    b.box({sx * 1.6975f, 0.85f, 0.2f}, {0.055f, 0.5f, 5.8f}, P.gr);
  }
  headlights(b, P, 1.3f, 1.22f, 3.6f);
  tail_lights(b, P, 1.35f, 1.4f, -3.45f);
  b.box({0.0f, 1.735f, 1.2f}, {1.8f, 0.03f, 0.6f}, P.dk);
  b.box({0.0f, 1.1f, -3.5f}, {1.8f, 0.45f, 0.06f}, P.metal);
  for (const float x : {-0.6f, 0.6f}) {
    // The lower end is found by swinging a 0.5 arm 0.25 rad from the vertical and then moving it
    // 0.36 further back, giving about y = 0.816, z = -3.934.
    _d_bar(b, {x, 1.3f, -3.45f}, {x, 1.3f - 0.5f * std::cos(0.25f), -3.45f - 0.5f * std::sin(0.25f) - 0.36f}, 0.1f, P.metal,
           6);
  }
  _add(content, b, "hull");

  Node3D* turret = _turret_node(root, content, {0.0f, 1.72f, -0.35f});
  MB t;
  t.prism_z({{-1.24f, 0.0f}, {1.24f, 0.0f}, {1.24f, 0.7f}, {0.95f, 1.06f}, {-0.95f, 1.06f}, {-1.24f, 0.7f}}, -1.56f, 1.56f,
            P.base);
  t.box({0.0f, 1.07f, -0.2f}, {1.8f, 0.02f, 2.6f}, P.lt);
  t.sphere({0.0f, 1.06f, -0.2f}, {0.86f, 0.2f, 1.4f}, P.base, 12, 6);
  t.box({-0.7f, 1.16f, -1.2f}, {0.4f, 0.2f, 0.4f}, P.dk);
  t.cyl({0.7f, 1.06f, -0.6f}, {0.7f, 1.26f, -0.6f}, 0.32f, 0.3f, 14, P.dk);
  t.box({0.7f, 1.34f, -0.5f}, {0.1f, 0.12f, 0.26f}, P.gun);
  t.cyl({0.7f, 1.34f, -0.4f}, {0.7f, 1.34f, 0.4f}, 0.02f, 0.02f, 6, P.gun);
  t.box({-0.7f, 1.2f, 1.2f}, {0.3f, 0.26f, 0.34f}, P.dk);
  t.box({-0.7f, 1.21f, 1.375f}, {0.22f, 0.14f, 0.02f}, P.glass);
  for (const float sx : {-1.0f, 1.0f}) {
    whip(t, P, {sx * 0.9f, 1.08f, -1.4f}, 1.92f);
    _d_smoke(t, {sx * 1.2f, 0.75f, 1.0f}, 3, sx, P);
  }
  t.box({0.0f, 0.5f, -1.85f}, {2.2f, 0.05f, 0.6f}, P.dk);
  t.box({0.0f, 0.68f, -1.85f}, {1.6f, 0.3f, 0.45f}, P.tarp);
  _add(*turret, t, "turret_mesh");

  // Both lengths change by 0.5 with msta, which keeps the end sleeve overlapping the tube by 0.2:
  // 5.2 against 5.4, or 4.7 against 4.9. If muzzle - 0.45 passed chase_end, the sleeve would float
  // free.
  const float chase_end = msta ? 5.4f : 4.9f;
  const float muzzle = msta ? 5.65f : 5.15f;
  MB g;
  gun_tube(g, P, {0.0f, 0.0f, 0.0f}, {0.7f, 0.55f, 0.4f}, P.dk,
           {{0.0f, 2.4f, 0.14f, 0.125f},
            {2.4f, 3.1f, 0.19f, 0.19f},
            {3.1f, chase_end, 0.12f, 0.1f},
            {muzzle - 0.45f, muzzle, 0.155f, 0.155f}},
           12);
  _barrel_node(root, *turret, g, {0.0f, 0.8f, 1.4f}, 0.5);
}

// The msta flag is unused because the gun bands lie at or below z = 3.23, around the sleeve and
// breech end that both gun lengths share.
void UnitModels::_det_spg_ru(UnitModel& root, Node3D& content, const glm::vec4& base, bool /*msta*/) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, MSTA_TRACKS, 16, 0.26f, 0.09f, 0.24f, 0.22f);
  bolt_pair(b, {1.73f, 1.02f, -2.5f}, {1.73f, 1.02f, 3.0f}, 14, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 5; ++k) b.box({sx * 1.7f, 0.72f, -2.2f + 1.1f * static_cast<float>(k)}, {0.02f, 0.2f, 0.8f}, P.dk);
  }
  lamp_guards(b, P, 1.3f, 1.22f, 3.62f, 1.0f);
  tow_hooks(b, P, 0.5f, 0.85f, 3.66f, 0.14f);
  lamp_guards(b, P, 1.35f, 1.4f, -3.45f, -1.0f);
  // With radius 0.25 the drum's underside is at 1.72, the deck height.
  b.cyl({0.75f, 1.97f, -3.4f}, {0.75f, 1.97f, -2.4f}, 0.25f, 0.25f, 12, P.dk);
  for (int k = 0; k < 6; ++k) {
    b.box({-0.9f + 0.36f * static_cast<float>(k), 1.48f, 2.7f}, {0.32f, 0.1f, 0.5f}, P.dk, {0.32f, 0.0f, 0.0f});
  }
  _d_hatch(b, {0.5f, 1.74f, 1.8f}, 0.28f, P.lt, P.dk);
  for (const float x : {0.3f, 0.5f, 0.7f}) _d_peri(b, {x, 1.76f, 2.15f}, 0.14f, P.dk, P.glass);
  _d_grille_z(b, {-0.3f, 1.74f, -2.9f}, 1.2f, 0.9f, 6, P.dk, P.dark);
  _add(content, b, "detail_hull");
  if (!root.turret) return;
  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    // Both rows stay below y = 0.7, where the turret side begins to lean in; higher up, bolts at x
    // = 1.25 would hang clear of the wall.
    for (const float y : {0.15f, 0.65f}) _d_boltline(t, {sx * 1.25f, y, -1.4f}, {sx * 1.25f, y, 1.4f}, 10, 0.035f, P.metal);
    _d_smoke(t, {sx * 1.15f, 0.85f, 1.3f}, 4, sx, P);
    _d_bar(t, {sx * 1.28f, 0.4f, -1.2f}, {sx * 1.28f, 0.4f, 0.6f}, 0.04f, P.metal);
  }
  vision_ring(t, P, {0.7f, 1.16f, -0.6f}, 0.33f, 8);
  _d_hatch(t, {0.7f, 1.26f, -0.6f}, 0.26f, P.lt, P.dk);
  for (const float x : {-0.6f, 0.0f, 0.6f}) t.box({x, 1.08f, 0.8f}, {0.5f, 0.02f, 0.5f}, P.dk);
  t.box({0.0f, 0.75f, -2.17f}, {2.0f, 0.5f, 0.04f}, P.dk);
  _d_bag(t, {-0.7f, 0.7f, -1.9f}, {0.5f, 0.3f, 0.3f}, P.tarp);
  _add(*root.turret, t, "detail_turret");
  if (root.barrel) {
    MB g;
    // x is the distance along the gun and y the radius; z is unused, as the half-width is fixed at
    // 0.05.
    for (const V& band : {V(0.85f, 0.165f, 0.0f), V(2.72f, 0.215f, 0.0f), V(3.18f, 0.215f, 0.0f)}) {
      g.cyl({0.0f, 0.0f, band.x - 0.05f}, {0.0f, 0.0f, band.x + 0.05f}, band.y, band.y, 12, P.gun);
    }
    _add(*root.barrel, g, "detail_spg");
  }
}

// ---- BM-30 multiple rocket launcher.

void UnitModels::_bm30(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  truck_chassis(b, root, content, P, BM30);
  equipment_block(b, P, BM30, 1.6f);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.5f, -1.5f}, 1.2);
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}, 0.62f, 0.62f, 14, P.dk);
  t.box({0.0f, 0.27f, 0.0f}, {2.0f, 0.3f, 2.4f}, P.dk);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Twelve tubes, with x from -0.85 to 0.85 and y at -0.18 and 0.18. The 0.34 step leaves 0.05
      // between tubes of radius 0.145.
      const V at(-0.85f + 0.34f * static_cast<float>(col), -0.18f + 0.36f * static_cast<float>(row), 0.0f);
      t.cyl(in_pack(at - V(0.0f, 0.0f, 1.9f)), in_pack(at + V(0.0f, 0.0f, 1.9f)), 0.145f, 0.145f, 10, P.base);
      t.cyl(in_pack(at + V(0.0f, 0.0f, 1.9f)), in_pack(at + V(0.0f, 0.0f, 1.93f)), 0.11f, 0.11f, 10, P.dark);
    }
  }
  // A box needs both the moved centre and PACK_TURN, or it would stay level. The cylinders need no
  // turn because their two end points already carry the tilt.
  t.box(in_pack({0.0f, 0.0f, -1.75f}), {2.2f, 0.9f, 0.5f}, P.dk, PACK_TURN);
  t.box(in_pack({0.0f, 0.0f, 1.8f}), {2.1f, 0.82f, 0.08f}, P.dk, PACK_TURN);
  _add(*turret, t, "turret_mesh");
}

void UnitModels::_det_bm30(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  truck_detail(b, P, BM30);
  cab_wipers(b, P, BM30);
  cab_roof_lamps(b, P, BM30);
  cab_steps(b, P, BM30);
  spare_wheel(b, P, BM30, 0.23f);
  for (const float sx : {-1.0f, 1.0f}) {
    b.cyl({sx * 0.72f, 0.8f, -1.6f}, {sx * 0.72f, 0.8f, -0.9f}, 0.13f, 0.13f, 8, P.metal);
    // The cab helpers derive this position from the truck table, so it follows a change to BM30.
    b.box({sx * 1.03f, TRUCK_FLOOR + 0.58f, cab_back(BM30) - 0.2f}, {0.04f, 0.04f, 0.12f}, P.dk);
  }
  b.box({0.0f, TRUCK_FLOOR - 0.2f, cab_front(BM30) + 0.1f}, {0.6f, 0.06f, 0.04f}, P.lt);
  _add(content, b, "detail_hull");
  if (!root.turret) return;
  MB t;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 6; ++col) {
      const V at(-0.85f + 0.34f * static_cast<float>(col), -0.18f + 0.36f * static_cast<float>(row), 1.6f);
      // Collars of radius 0.165 leave only 0.01 between neighbours at the 0.34 spacing, so they
      // have almost no room to grow.
      t.cyl(in_pack(at), in_pack(at + V(0.0f, 0.0f, 0.08f)), 0.165f, 0.165f, 10, P.metal);
    }
  }
  for (const float sx : {-1.0f, 1.0f}) {
    _d_bar(t, {sx * 0.9f, 0.42f, -1.0f}, {sx * 0.9f, 0.72f, -1.0f}, 0.08f, P.metal);
    t.box({sx * 0.9f, 0.43f, -1.0f}, {0.2f, 0.02f, 0.2f}, P.dark);
    // Joins two spaces: the foot is on the level platform, whose top is 0.42, and the head is on
    // the tilted pack. The head comes out at about y = 1.166, z = 0.954.
    _d_bar(t, {sx * 0.7f, 0.42f, 0.4f}, in_pack({sx * 0.7f, -0.35f, 0.8f}), 0.1f, P.metal);
  }
  _d_boltline(t, {-0.8f, 0.3f, 1.21f}, {0.8f, 0.3f, 1.21f}, 6, 0.04f, P.metal);
  _add(*root.turret, t, "detail_turret");
}

}  // namespace quarn
