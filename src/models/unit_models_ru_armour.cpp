/*
 * Builds four vehicles from boxes, prisms, cylinders and shared part helpers, with y up and the
 * front towards +z. Each has a base builder and a _det_ builder that lays finer parts over the
 * same coordinates. Geometry is gathered in a local MB and passed to _add under a mesh name;
 * turret and gun parts are written relative to their own nodes. For the turreted vehicles the base
 * builder must come first, because the detail builder attaches to root.turret and root.barrel and
 * skips parts whose node is null. Detail positions are fitted by hand, so moving a base shape
 * means moving its detail as well.
 */
#include "models/ground_parts.h"
#include "models/unit_models.h"

namespace quarn {

namespace {

using V = glm::vec3;

// These track tables are read by both the hull builder and the detail builder of a vehicle, so an
// edit moves both. The side plates and bolts placed by literal numbers do not follow.
const TrackRun T_TRACKS = {-3.6f, 3.87f, 1.62f, 0.62f, 1.0f, 0.34f, 0.30f, 6, 0.36f, 0.46f, 1.1f, 0.1f, 7};
const TrackRun BMP_TRACKS = {-3.2f, 3.32f, 1.52f, 0.56f, 0.9f, 0.32f, 0.28f, 6, 0.30f, 0.4f, 1.0f, 0.1f, 7};
const TrackRun MTLB_TRACKS = {-3.05f, 3.13f, 1.5f, 0.55f, 0.8f, 0.30f, 0.27f, 6, 0.28f, 0.38f, 0.96f, 0.05f, 6};
// The spacing is 1.1, 2.7, 1.1: two close pairs placed evenly about z = 0, with room between them
// for the side door.
constexpr float BTR_AXLES[] = {-2.45f, -1.35f, 1.35f, 2.45f};

// Returns a flat-bottomed outline with its two top corners cut at 45 degrees, in order round the
// edge from the lower left. section(1.26, 0.74, 0.3) gives sides that rise to y = 0.44 and a roof
// from x = -0.96 to 0.96. Keep chamfer below both half and high, or the edges cross.
std::vector<glm::vec2> section(float half, float high, float chamfer) {
  return {{-half, 0.0f}, {half, 0.0f}, {half, high - chamfer}, {half - chamfer, high}, {-(half - chamfer), high},
          {-half, high - chamfer}};
}

}  // namespace

// ---- Main battle tank; the t90 variant adds the sight housings.

void UnitModels::_tank_ru(UnitModel& root, Node3D& content, const glm::vec4& base, bool t90) {
  const Palette P = _pal(base);
  MB b;
  // No Skirts are passed here; the loop below builds the side plates by hand. The outline is the
  // side profile as (z, y) pairs, so {1.5, 1.66} to {3.75, 1.1} is the sloping front plate.
  tracked_hull(b, P, T_TRACKS, std::nullopt, {0.0f, 0.65f, 0.1f}, {2.0f, 0.6f, 7.0f},
               {{-3.5f, 0.9f},
                {-3.5f, 1.55f},
                {-3.3f, 1.66f},
                {1.5f, 1.66f},
                {3.75f, 1.1f},
                {3.75f, 0.85f},
                {3.3f, 0.65f}},
               1.16f);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.44f, 1.05f, 0.1f}, {0.57f, 0.06f, 7.3f}, P.base);
    b.box({sx * 1.6975f, 0.82f, 0.3f}, {0.055f, 0.5f, 5.8f}, P.gr);
    // Boxes take a centre and a full size. The plate above reaches x = 1.6975 + 0.0275 = 1.725 and
    // this strip reaches 1.73, so it stands 0.005 proud instead of sharing a face and flickering.
    b.box({sx * 1.7225f, 0.85f, 0.3f}, {0.015f, 0.4f, 2.4f}, P.dk);
    // A positive turn about x lowers the +z end. The front plate drops 0.56 over 2.25, which is
    // about 0.244 rad, so 0.24 lays the panel along it.
    b.box({sx * 0.55f, 1.4f, 2.7f}, {1.0f, 0.04f, 1.9f}, P.dk, {0.24f, sx * 0.05f, 0.0f});
  }
  headlights(b, P, 1.3f, 1.2f, 3.72f);
  tail_lights(b, P, 1.35f, 1.35f, -3.5f);
  b.box({0.45f, 1.72f, 1.55f}, {0.5f, 0.12f, 0.45f}, P.dk);
  b.box({0.0f, 1.675f, -2.9f}, {2.0f, 0.03f, 0.9f}, P.dark);
  _add(content, b, "hull");

  // The turret origin is at deck height, 1.66, so y = 0 in the turret mesh is the deck.
  Node3D* turret = _turret_node(root, content, {0.0f, 1.66f, 0.15f});
  MB t;
  t.prism_z(section(1.26f, 0.74f, 0.3f), -1.37f, 0.9f, P.base);
  // The centre lies on the roof at 0.74, so only the upper half shows, as a shallow dome 0.12
  // high.
  t.sphere({0.0f, 0.74f, -0.2f}, {0.95f, 0.12f, 1.05f}, P.base, 12, 6);
  for (const float sx : {-1.0f, 1.0f}) {
    // The yaw takes the sign of sx so that the two cheeks turn outwards as mirror images; a fixed
    // sign would swing both the same way.
    t.box({sx * 0.72f, 0.36f, 1.0f}, {0.9f, 0.64f, 0.75f}, P.base, {0.0f, sx * 0.45f, 0.0f});
    t.box({sx * 1.3f, 0.4f, 0.1f}, {0.12f, 0.35f, 0.8f}, P.dk);
    for (int k = 0; k < 3; ++k) t.box({sx * 1.3f, 0.4f, -0.6f - 0.26f * static_cast<float>(k)}, {0.14f, 0.3f, 0.22f}, P.dk);
    _d_smoke(t, {sx * 1.15f, 0.55f, 0.4f}, 3, sx, P);
    whip(t, P, {sx * 0.9f, 0.8f, -1.2f}, 2.0f);
  }
  t.cyl({-0.55f, 0.74f, -0.2f}, {-0.55f, 1.08f, -0.2f}, 0.34f, 0.32f, 14, P.dk);
  t.cyl({0.55f, 0.74f, -0.2f}, {0.55f, 0.84f, -0.2f}, 0.3f, 0.3f, 14, P.dk);
  t.box({0.0f, 0.3f, -1.6f}, {1.8f, 0.05f, 0.4f}, P.dk);
  t.box({0.0f, 0.45f, -1.6f}, {1.4f, 0.25f, 0.3f}, P.tarp);
  if (t90) {
    t.box({0.75f, 0.95f, 0.55f}, {0.3f, 0.26f, 0.36f}, P.dk);
    // The housing ends at z = 0.55 + 0.18 = 0.73. The glass spans 0.725 to 0.745, so it is sunk
    // into the housing and still shows in front.
    t.box({0.75f, 0.96f, 0.735f}, {0.22f, 0.14f, 0.02f}, P.glass);
  }
  _add(*turret, t, "turret_mesh");

  MB g;
  // Each row is start z, end z, start radius and end radius. Rows meet at 2.5 and 3.05, so
  // changing one end without its neighbour opens a gap in the tube.
  gun_tube(g, P, {0.0f, 0.0f, 0.0f}, {0.7f, 0.45f, 0.35f}, P.dk,
           {{0.0f, 2.5f, 0.115f, 0.1f}, {2.5f, 3.05f, 0.15f, 0.15f}, {3.05f, 4.1f, 0.1f, 0.085f}}, 12);
  // The gun's own z = 0 is the pivot, 1.36 ahead of the turret origin. The muzzle is therefore at
  // 0.15 + 1.36 + 4.1 = 5.61 in hull space with the turret facing forward.
  _barrel_node(root, *turret, g, {0.0f, 0.48f, 1.36f}, 0.38);
}

void UnitModels::_det_ru_tank(UnitModel& root, Node3D& content, const glm::vec4& base, bool t90) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, T_TRACKS, 16, 0.26f, 0.09f, 0.24f, 0.22f);
  bolt_pair(b, {1.73f, 1.0f, -2.5f}, {1.73f, 1.0f, 3.1f}, 14, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 5; ++k) b.box({sx * 1.7f, 0.7f, -2.2f + 1.1f * static_cast<float>(k)}, {0.02f, 0.2f, 0.8f}, P.dk);
    _d_cable(b, {sx * 1.5f, 1.12f, 3.4f}, {sx * 1.5f, 1.12f, -3.2f}, 0.04f, P.dark);
    // A radius of 0.27 at y = 1.93 rests the drum on the deck at 1.66. Its top is at 2.20, just
    // under the bolt line at 2.21.
    b.cyl({sx * 0.7f, 1.93f, -3.85f}, {sx * 0.7f, 1.93f, -2.85f}, 0.27f, 0.27f, 12, P.dk);
    _d_boltline(b, {sx * 0.7f, 2.21f, -3.7f}, {sx * 0.7f, 2.21f, -3.0f}, 3, 0.04f, P.metal);
    b.box({sx * 0.95f, 1.76f, -1.7f}, {0.35f, 0.2f, 0.4f}, P.dk);
  }
  lamp_guards(b, P, 1.3f, 1.2f, 3.74f, 1.0f);
  tow_hooks(b, P, 0.5f, 0.85f, 3.75f, 0.25f);
  lamp_guards(b, P, 1.35f, 1.35f, -3.5f, -1.0f);
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 6; ++k) {
      // The second row is 0.55 further forward and 0.14 lower, close to the fall of the front
      // plate, so both rows stand about 0.11 above it.
      const float z = 2.35f + 0.55f * static_cast<float>(row);
      const float y = 1.56f - 0.14f * static_cast<float>(row);
      b.box({-0.9f + 0.36f * static_cast<float>(k), y, z}, {0.32f, 0.1f, 0.5f}, P.dk, {0.38f, 0.0f, 0.0f});
    }
  }
  b.cyl({-1.0f, 1.72f, -3.35f}, {1.0f, 1.72f, -3.35f}, 0.14f, 0.14f, 10, P.tarp);
  // 1.78 is the top of the raised block that the base builder centres at y = 1.72 with height
  // 0.12.
  _d_hatch(b, {0.45f, 1.78f, 1.55f}, 0.3f, P.lt, P.dk);
  for (const float x : {0.25f, 0.45f, 0.65f}) _d_peri(b, {x, 1.8f, 1.92f}, 0.14f, P.dk, P.glass);
  _d_grille(b, {0.0f, 1.69f, -2.4f}, 1.8f, 0.5f, 8, P.dk, P.dark);
  _d_grille(b, {-0.6f, 1.69f, -1.7f}, 0.6f, 0.5f, 5, P.dk, P.dark);
  _add(content, b, "detail_hull");
  // The hull detail is already added by now, so a root without a turret still gets it.
  if (!root.turret) return;

  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 3; ++k) {
      // Blocks step back 0.2 for each 0.3 outwards, from x = 0.5, z = 1.25 to x = 1.1, z = 0.85,
      // forming an arrowhead across the turret front.
      t.box({sx * (0.5f + 0.3f * static_cast<float>(k)), 0.72f, 1.25f - 0.2f * static_cast<float>(k)}, {0.28f, 0.14f, 0.32f},
            P.dk, {0.0f, sx * 0.25f, 0.0f});
    }
    for (int k = 0; k < 5; ++k) t.box({sx * 1.28f, 0.6f, 0.6f - 0.4f * static_cast<float>(k)}, {0.06f, 0.16f, 0.34f}, P.dk);
    _d_boltline(t, {sx * 1.27f, 0.2f, -1.2f}, {sx * 1.27f, 0.2f, 0.8f}, 8, 0.035f, P.metal);
    _d_smoke(t, {sx * 1.1f, 0.72f, 0.35f}, 3, sx, P);
    t.box({sx * 1.2f, 0.35f, -1.25f}, {0.2f, 0.3f, 0.2f}, P.dk);
    if (t90) {
      t.box({sx * 0.55f, 0.55f, 1.3f}, {0.32f, 0.3f, 0.3f}, P.dk, {0.0f, sx * 0.25f, 0.0f});
      // The housing is yawed, so its front face centre is not straight ahead of its middle: 0.15
      // along the turned axis gives about x = 0.587, z = 1.445. The lens is therefore moved
      // outwards as well as forwards, and shares the yaw.
      t.box({sx * 0.58f, 0.56f, 1.46f}, {0.2f, 0.16f, 0.02f}, P.glass, {0.0f, sx * 0.25f, 0.0f});
    }
  }
  vision_ring(t, P, {-0.55f, 0.95f, -0.2f}, 0.32f, 5);
  _d_hatch(t, {-0.55f, 1.08f, -0.2f}, 0.24f, P.lt, P.dk);
  t.cyl({0.55f, 0.84f, -0.2f}, {0.55f, 0.9f, -0.2f}, 0.26f, 0.26f, 14, P.dk);
  _d_boltline(t, {-0.8f, 0.7f, 0.92f}, {0.8f, 0.7f, 0.92f}, 9, 0.035f, P.metal);
  _d_bag(t, {0.4f, 0.55f, -1.5f}, {0.5f, 0.25f, 0.25f}, P.tarp);
  // The last of these blocks spans x = 0.45 to 0.75 and would cut into the t90 sight housing,
  // which starts at x = 0.6.
  if (!t90) {
    for (int k = 0; k < 4; ++k) t.box({-0.6f + 0.4f * static_cast<float>(k), 0.8f, 0.7f}, {0.3f, 0.1f, 0.3f}, P.dk);
  }
  _add(*root.turret, t, "detail_turret");
  if (root.barrel) {
    MB g;
    // The vector is not a position: x is the distance along the gun, y the radius and z the
    // half-width. The first band runs from 0.41 to 0.49 with radius 0.125, just outside the tube,
    // which is about 0.112 there.
    for (const V& band : {V(0.45f, 0.125f, 0.04f), V(1.7f, 0.115f, 0.04f), V(2.6f, 0.17f, 0.1f), V(3.02f, 0.17f, 0.1f)}) {
      g.cyl({0.0f, 0.0f, band.x - band.z}, {0.0f, 0.0f, band.x + band.z}, band.y, band.y, 12, P.gun);
    }
    g.box({0.0f, 0.1f, 4.17f}, {0.1f, 0.08f, 0.14f}, P.metal);
    _add(*root.barrel, g, "detail_ru_tank");
  }
}

// ---- BMP-3.

void UnitModels::_bmp3(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  tracked_hull(b, P, BMP_TRACKS, std::nullopt, {0.0f, 0.6f, 0.05f}, {1.9f, 0.5f, 6.3f},
               {{-3.3f, 0.8f}, {-3.3f, 1.62f}, {1.8f, 1.62f}, {3.42f, 1.0f}, {3.42f, 0.8f}, {3.0f, 0.6f}},
               1.12f);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.37f, 0.95f, 0.05f}, {0.5f, 0.06f, 6.6f}, P.base);
    b.box({sx * 1.5875f, 0.72f, 0.1f}, {0.055f, 0.46f, 5.2f}, P.gr);
  }
  b.box({0.0f, 1.64f, -0.5f}, {2.0f, 0.04f, 4.4f}, P.lt);
  headlights(b, P, 0.85f, 1.15f, 3.2f);
  tail_lights(b, P, 0.95f, 1.35f, -3.3f);
  b.box({0.0f, 1.15f, -3.32f}, {1.0f, 0.8f, 0.04f}, P.dk);
  _add(content, b, "hull");

  // The deck plate spans y = 1.62 to 1.66, so an origin at 1.64 sinks the turret base slightly
  // into it and leaves no slit.
  Node3D* turret = _turret_node(root, content, {0.0f, 1.64f, 0.4f});
  MB t;
  t.prism_z(section(0.7f, 0.52f, 0.2f), -0.74f, 0.74f, P.base);
  t.box({0.0f, 0.53f, 0.0f}, {0.9f, 0.02f, 1.2f}, P.lt);
  t.box({-0.45f, 0.6f, 0.45f}, {0.24f, 0.2f, 0.3f}, P.dk);
  t.box({-0.45f, 0.61f, 0.605f}, {0.18f, 0.1f, 0.02f}, P.glass);
  for (const float sx : {-1.0f, 1.0f}) whip(t, P, {sx * 0.5f, 0.3f, -0.7f}, 1.7f);
  _add(*turret, t, "turret_mesh");
  MB g;
  // The tube starts at 0.14, just inside the block's front face at 0.15, which hides the joint.
  gun_tube(g, P, {0.0f, 0.0f, 0.0f}, {0.5f, 0.35f, 0.3f}, P.dk, {{0.14f, 2.4f, 0.075f, 0.065f}}, 10);
  // This thinner barrel is in the same mesh as the main gun, so both move with the barrel node.
  g.cyl({0.2f, 0.1f, 0.1f}, {0.2f, 0.1f, 1.26f}, 0.03f, 0.03f, 8, P.gun);
  _barrel_node(root, *turret, g, {0.0f, 0.28f, 0.76f}, 0.22);
}

void UnitModels::_det_bmp3(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, BMP_TRACKS, 14, 0.24f, 0.08f, 0.22f, 0.22f);
  bolt_pair(b, {1.62f, 0.92f, -2.4f}, {1.62f, 0.92f, 2.6f}, 12, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    // These panels reach x = 1.63, outside the side plate's face at 1.615. They are 0.8 long at
    // steps of 1.2, leaving gaps of 0.4.
    for (int k = 0; k < 4; ++k) b.box({sx * 1.62f, 0.65f, -1.8f + 1.2f * static_cast<float>(k)}, {0.02f, 0.2f, 0.8f}, P.dk);
    for (const float z : {-1.0f, 0.6f}) {
      b.box({sx * 1.13f, 1.4f, z}, {0.04f, 0.12f, 0.2f}, P.dk);
      b.box({sx * 1.155f, 1.4f, z}, {0.01f, 0.06f, 0.14f}, P.glass);
    }
    b.cyl({sx * 0.75f, 1.0f, -3.86f}, {sx * 0.75f, 1.0f, -3.0f}, 0.25f, 0.25f, 12, P.dk);
  }
  lamp_guards(b, P, 0.85f, 1.15f, 3.22f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.75f, 3.38f, 0.14f);
  lamp_guards(b, P, 0.95f, 1.35f, -3.3f, -1.0f);
  b.box({0.0f, 1.665f, 1.4f}, {1.4f, 0.02f, 0.5f}, P.dk);
  _d_hatch(b, {0.0f, 1.66f, 2.0f}, 0.26f, P.lt, P.dk);
  for (const float x : {-0.25f, 0.0f, 0.25f}) _d_peri(b, {x, 1.68f, 2.35f}, 0.14f, P.dk, P.glass);
  _d_grille(b, {0.5f, 1.67f, -2.3f}, 0.8f, 1.0f, 6, P.dk, P.dark);
  _d_grille(b, {0.0f, 1.67f, -3.1f}, 1.8f, 0.25f, 5, P.dk, P.dark);
  b.box({0.0f, 1.15f, -3.36f}, {1.0f, 0.05f, 0.05f}, P.metal);
  _add(content, b, "detail_hull");
  if (!root.turret) return;
  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    _d_boltline(t, {sx * 0.71f, 0.15f, -0.6f}, {sx * 0.71f, 0.15f, 0.6f}, 7, 0.03f, P.metal);
    _d_smoke(t, {sx * 0.65f, 0.3f, 0.3f}, 3, sx, P);
    t.box({sx * 0.76f, 0.3f, -0.3f}, {0.1f, 0.25f, 0.3f}, P.dk);
  }
  _d_hatch(t, {0.35f, 0.52f, -0.2f}, 0.22f, P.lt, P.dk);
  t.box({0.0f, 0.3f, -0.76f}, {0.8f, 0.3f, 0.03f}, P.dk);
  _d_bag(t, {-0.2f, 0.3f, -0.86f}, {0.5f, 0.24f, 0.18f}, P.tarp);
  _add(*root.turret, t, "detail_turret");
  if (root.barrel) {
    MB g;
    g.cyl({0.0f, 0.0f, 1.36f}, {0.0f, 0.0f, 1.44f}, 0.09f, 0.09f, 10, P.gun);
    // The ring repeats the x = 0.2, y = 0.1 offset of the thinner barrel; move the two together.
    g.cyl({0.2f, 0.1f, 0.7f}, {0.2f, 0.1f, 0.76f}, 0.045f, 0.045f, 8, P.gun);
    _add(*root.barrel, g, "detail_bmp");
  }
}

// ---- BTR-82.

void UnitModels::_btr82(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  for (const float z : BTR_AXLES) _wheel_axle(content, root, z, 1.26f, 0.5f, 0.32f, 0.5f, P.dk, P.rubber);
  MB b;
  b.box({0.0f, 0.72f, 0.0f}, {1.6f, 0.4f, 6.0f}, P.dk);
  b.prism_x({{-2.6f, 0.6f}, {-3.0f, 1.2f}, {-2.9f, 1.62f}, {2.3f, 1.62f}, {3.25f, 1.05f}, {2.7f, 0.6f}}, -1.0f, 1.0f,
            P.base);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.01f, 1.15f, 0.0f}, {0.02f, 0.55f, 0.7f}, P.dk);
  b.box({0.0f, 1.64f, -0.3f}, {1.8f, 0.04f, 3.6f}, P.lt);
  headlights(b, P, 0.75f, 1.2f, 2.95f);
  tail_lights(b, P, 0.75f, 1.3f, -2.95f);
  // The tail slopes from z = -2.6 at y = 0.6 to z = -3.0 at y = 1.2, about 0.588 rad. The negative
  // turn carries the panel's top backwards to match.
  b.box({0.0f, 1.0f, -2.82f}, {1.4f, 0.5f, 0.04f}, P.dk, {-0.6f, 0.0f, 0.0f});
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.66f, 0.35f});
  MB t;
  t.prism_z(section(0.58f, 0.52f, 0.18f), -0.76f, 0.76f, P.base);
  t.box({-0.4f, 0.6f, 0.4f}, {0.22f, 0.2f, 0.28f}, P.dk);
  t.box({-0.4f, 0.61f, 0.545f}, {0.16f, 0.1f, 0.02f}, P.glass);
  _add(*turret, t, "turret_mesh");
  MB g;
  g.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 0.05f, 0.042f, 10, P.gun);
  g.cyl({0.15f, 0.0f, 0.0f}, {0.15f, 0.0f, 1.05f}, 0.025f, 0.025f, 8, P.gun);
  _barrel_node(root, *turret, g, {0.0f, 0.3f, 0.8f}, 0.18);
}

void UnitModels::_det_btr82(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 4; ++k) {
      // The extra 0.4 for the front two panels gives z = -2.2, -0.9, 0.8 and 2.1. Without it the
      // third would start at 0.05 and overlap the side door, which reaches z = 0.35.
      const float z = -2.2f + 1.3f * static_cast<float>(k) + (k > 1 ? 0.4f : 0.0f);
      b.box({sx * 1.01f, 1.45f, z}, {0.02f, 0.22f, 0.7f}, P.dk);
      _d_boltline(b, {sx * 1.025f, 1.45f, z - 0.25f}, {sx * 1.025f, 1.45f, z + 0.25f}, 3, 0.03f, P.metal);
    }
    _d_peri(b, {sx * 0.5f, 1.5f, 2.55f}, 0.22f, P.dk, P.glass, 0.35f);
    _d_peri(b, {sx * 0.2f, 1.55f, 2.45f}, 0.18f, P.dk, P.glass, 0.35f);
  }
  lamp_guards(b, P, 0.75f, 1.2f, 2.97f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.7f, 3.0f, 0.25f);
  lamp_guards(b, P, 0.75f, 1.3f, -2.95f, -1.0f);
  mirrors(b, P, 0.95f, 1.4f, 2.6f, 1.46f);
  _d_grille(b, {0.5f, 1.66f, -2.2f}, 0.8f, 1.0f, 6, P.dk, P.dark);
  _d_hatch(b, {-0.5f, 1.66f, -0.8f}, 0.28f, P.lt, P.dk);
  _d_hatch(b, {-0.5f, 1.66f, -1.6f}, 0.26f, P.lt, P.dk);
  for (int k = 0; k < 4; ++k) _d_peri(b, {-0.85f, 1.68f, -0.6f - 0.4f * static_cast<float>(k)}, 0.12f, P.dk, P.glass, 1.57f);
  _d_bar(b, {0.0f, 1.66f, -0.8f}, {0.0f, 1.95f, -0.8f}, 0.06f, P.metal);
  _add(content, b, "detail_hull");
  // The turret and barrel are tested separately, with no early return, so the gun ring does not
  // depend on a turret.
  if (root.turret) {
    MB t;
    _d_boltline(t, {-0.3f, 0.3f, 0.77f}, {0.3f, 0.3f, 0.77f}, 5, 0.03f, P.metal);
    vision_ring(t, P, {-0.25f, 0.55f, -0.2f}, 0.26f, 4);
    t.box({0.0f, 0.3f, -0.77f}, {0.7f, 0.3f, 0.03f}, P.dk);
    _add(*root.turret, t, "detail_turret");
  }
  if (root.barrel) {
    MB g;
    g.cyl({0.0f, 0.0f, 1.16f}, {0.0f, 0.0f, 1.24f}, 0.065f, 0.065f, 10, P.gun);
    _add(*root.barrel, g, "detail_btr");
  }
}

// ---- MT-LB.

void UnitModels::_mtlb(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  tracked_hull(b, P, MTLB_TRACKS, std::nullopt, {0.0f, 0.55f, 0.05f}, {1.9f, 0.5f, 6.0f},
               {{-3.1f, 0.7f}, {-3.1f, 1.66f}, {2.4f, 1.66f}, {3.35f, 1.05f}, {3.35f, 0.8f}, {3.0f, 0.6f}},
               1.12f);
  b.box({0.0f, 1.675f, -0.3f}, {2.0f, 0.03f, 4.4f}, P.lt);
  b.box({0.5f, 1.81f, 1.9f}, {0.8f, 0.3f, 0.8f}, P.dk);
  b.box({0.0f, 1.81f, -1.6f}, {2.0f, 0.3f, 2.2f}, P.base);
  headlights(b, P, 0.8f, 1.2f, 3.13f);
  tail_lights(b, P, 0.9f, 1.4f, -3.1f);
  b.box({0.0f, 1.15f, -3.12f}, {1.6f, 0.8f, 0.04f}, P.dk);
  _add(content, b, "hull");
}

void UnitModels::_det_mtlb(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  // Works on a copy because the hull builder reads the same constant; only x_out differs for the
  // detail.
  TrackRun guards = MTLB_TRACKS;
  guards.x_out = 1.54f;
  track_detail(b, P, guards, 14, 0.22f, 0.08f, 0.22f, 0.22f);
  bolt_pair(b, {1.13f, 1.45f, -2.8f}, {1.13f, 1.45f, 2.2f}, 10, 0.035f, P.metal);
  lamp_guards(b, P, 0.8f, 1.2f, 3.15f, 1.0f);
  tow_hooks(b, P, 0.5f, 0.75f, 3.3f, 0.21f);
  lamp_guards(b, P, 0.9f, 1.4f, -3.1f, -1.0f);
  // 1.96 is the top of the raised box on this side, while the hatch at x = -0.5 sits on the deck
  // plate, whose top is 1.69.
  _d_hatch(b, {0.5f, 1.96f, 1.85f}, 0.26f, P.lt, P.dk);
  _d_peri(b, {0.5f, 1.98f, 2.22f}, 0.16f, P.dk, P.glass);
  _d_hatch(b, {-0.5f, 1.69f, 1.85f}, 0.24f, P.lt, P.dk);
  _d_grille(b, {0.0f, 1.69f, 0.9f}, 1.4f, 0.8f, 6, P.dk, P.dark);
  _d_grille(b, {0.0f, 1.69f, 2.55f}, 1.8f, 0.25f, 5, P.dk, P.dark);
  _d_bar(b, {-0.6f, 1.96f, -1.0f}, {-0.6f, 2.2f, -1.0f}, 0.06f, P.metal);
  _add(content, b, "detail_hull");
}

}  // namespace quarn
