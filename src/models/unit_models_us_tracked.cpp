/*
 * Builds the meshes of the US tracked vehicles from boxes, prisms and cylinders, in a frame where
 * x runs across, y up and z towards the front. Each vehicle has a base builder for the main shapes
 * and a detail builder that lays bolts, hatches, lamps and similar fittings over them. Parts are
 * collected in one mesh builder per node, then attached under a name to the hull content, the
 * turret node or the barrel node, so coordinates are local to whichever node receives the mesh.
 * The detail builders find those nodes through root.turret and root.barrel, so these must be set
 * first for the turret and gun details to appear. The two passes share the track constants but
 * otherwise repeat the dimensions as literals, so moving a base shape means moving its details
 * too.
 */
#include "models/ground_parts.h"
#include "models/unit_models.h"

namespace quarn {

namespace {

using V = glm::vec3;

// These values are positional, so their order must follow the declaration of TrackRun. Each run is
// read by both the base and the detail builder of its vehicle, which keeps the added track parts
// aligned with the running gear.
const TrackRun M1_TRACKS = {-3.92f, 4.12f, 1.72f, 0.66f, 1.06f, 0.36f, 0.32f, 7, 0.36f, 0.5f, 1.075f, 0.1f, 9};
const TrackRun BRADLEY_TRACKS = {-3.22f, 3.45f, 1.66f, 0.64f, 0.94f, 0.33f, 0.30f, 6, 0.32f, 0.46f, 1.02f, 0.1f, 8};
const TrackRun M113_TRACKS = {-2.45f, 2.45f, 1.61f, 0.63f, 0.86f, 0.30f, 0.27f, 5, 0.3f, 0.44f, 0.96f, 0.0f, 7};

// The six-sided turret section across x: upright lower sides, the top chamfered in.
std::vector<glm::vec2> turret_section(float half, float high, float chamfer) {
  // Points go round the outline counter-clockwise from the lower left, with y = 0 as the turret
  // floor. The chamfer takes the same amount off the width and the height, giving a 45 degree cut:
  // 1.48, 0.86 and 0.22 put the right side upright to y = 0.64, then in to x = 1.26 at y = 0.86.
  // It must stay below both half and high, or the corners cross over.
  return {{-half, 0.0f}, {half, 0.0f}, {half, high - chamfer}, {half - chamfer, high}, {-(half - chamfer), high},
          {-half, high - chamfer}};
}

// The M113 family's tall box body with its steep nose, the ramp and (with `plates`) the door panel
// and the two roof plates.
void m113_body(MB& b, const Palette& P, bool plates) {
  b.box({0.0f, 0.6f, 0.0f}, {1.9f, 0.5f, 4.7f}, P.dk);
  // The outline is given as (z, y) pairs and extruded across x, so the body is 2.24 wide. The flat
  // roof at y = 2.12 ends at z = 1.55, where the nose starts down; the turret nodes of both
  // vehicles using this body are mounted at that same height.
  b.prism_x({{-2.42f, 0.55f}, {-2.42f, 2.12f}, {1.55f, 2.12f}, {2.48f, 1.3f}, {2.48f, 0.85f}, {2.2f, 0.55f}}, -1.12f,
            1.12f, P.base);
  headlights(b, P, 0.8f, 1.45f, 2.04f);
  tail_lights(b, P, 0.9f, 1.6f, -2.42f);
  b.box({0.0f, 1.15f, -2.45f}, {1.5f, 1.3f, 0.06f}, P.dk);
  if (plates) {
    b.box({0.35f, 1.15f, -2.49f}, {0.6f, 1.0f, 0.03f}, P.base);
    // Each roof plate is 0.04 thick and centred at 2.14, so its underside rests on the roof at
    // 2.12.
    b.box({-0.6f, 2.14f, 1.2f}, {0.6f, 0.04f, 0.6f}, P.dk);
    b.box({0.0f, 2.14f, -1.3f}, {1.6f, 0.04f, 1.6f}, P.dk);
  }
}

}  // namespace

// ---- M1 main battle tank.

void UnitModels::_tank_us(UnitModel& root, Node3D& content, const glm::vec4& base, bool sepv3) {
  // The hull, turret and gun go into three separate builders because each hangs from its own node;
  // merging them would stop the turret and gun from moving on their own. With sepv3 set, extra
  // plates are added to the hull and turret while the rest stays common.
  const Palette P = _pal(base);
  MB b;
  // The braces hold the hull side outline as (z, y) pairs. Its deck is flat at y = 1.84 from z =
  // -3.72 to 1.6 and then slopes to 1.25 at z = 4.22; the deck fittings and the turret mount below
  // take their heights from it.
  tracked_hull(b, P, M1_TRACKS, Skirts{1.775f, 0.5f, 1.12f, -3.3f, 3.5f, 7, 0.92f}, {0.0f, 0.68f, 0.05f},
               {2.12f, 0.66f, 7.5f},
               {{-3.9f, 0.95f},
                {-3.9f, 1.74f},
                {-3.72f, 1.84f},
                {1.6f, 1.84f},
                {4.22f, 1.25f},
                {4.22f, 1.02f},
                {3.7f, 0.8f}},
               1.18f);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.47f, 1.12f, 0.1f}, {0.6f, 0.06f, 7.9f}, P.base);
    // The bins are 0.3 high and centred at 1.3, so they stand on the top of the plate above the
    // track, at 1.15.
    for (const float z : {-2.8f, -1.6f}) b.box({sx * 1.45f, 1.3f, z}, {0.5f, 0.3f, 0.9f}, P.dk);
  }
  // The tilt follows the front slope: a drop of 0.59 over a run of 2.62 is an angle of about 0.22
  // radians. A positive turn about x lowers the front edge. Changing the hull outline means
  // working this angle out again.
  b.box({0.0f, 1.56f, 2.9f}, {2.2f, 0.04f, 2.6f}, P.dk, {0.22f, 0.0f, 0.0f});
  b.box({0.0f, 1.86f, 1.3f}, {0.8f, 0.04f, 0.6f}, P.dk);
  // Four bars run backwards from z = -1.9 in steps of 0.38, the last at -3.04. Their centre height
  // of 1.855 is the deck height plus half their thickness.
  for (int k = 0; k < 4; ++k) b.box({0.0f, 1.855f, -1.9f - 0.38f * static_cast<float>(k)}, {2.0f, 0.03f, 0.16f}, P.dark);
  b.box({0.0f, 1.86f, -3.5f}, {2.2f, 0.04f, 0.4f}, P.dk);
  headlights(b, P, 1.45f, 1.25f, 4.1f);
  tail_lights(b, P, 1.4f, 1.45f, -3.9f);
  tow_hooks(b, P, 0.6f, 0.95f, 4.2f, 0.18f);
  if (sepv3) {
    // The added panel reaches from x = 1.775 to 1.8 on each side, so its outer face is level with
    // the side tiles that _det_m1 adds for this variant.
    for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.7875f, 0.72f, 2.9f}, {0.025f, 0.95f, 1.5f}, P.base);
    b.box({0.0f, 1.87f, 0.95f}, {2.2f, 0.03f, 0.5f}, P.dk);
  }
  _add(content, b, "hull");

  // The mount height equals the deck height, so y = 0 in all turret coordinates below is the deck
  // surface.
  Node3D* turret = _turret_node(root, content, {0.0f, 1.84f, 0.35f});
  MB t;
  t.prism_z(turret_section(1.48f, 0.86f, 0.22f), -2.0f, 0.5f, P.base);
  // The front wedge begins at z = 0.5, exactly where the main section ends, so the two must be
  // moved together. It is extruded across x from a (z, y) outline, which lets its face slope in z,
  // something the prism above cannot do.
  t.prism_x({{0.5f, 0.0f}, {1.55f, 0.0f}, {1.72f, 0.45f}, {1.18f, 0.86f}, {0.5f, 0.86f}}, -1.3f, 1.3f, P.base);
  t.box({0.0f, 0.885f, -0.6f}, {2.5f, 0.05f, 2.4f}, P.lt);
  // This plate spans y = 0.90 to 0.93 while the roof plate under it ends at 0.91; the small
  // overlap leaves no gap between them.
  if (sepv3) t.box({0.0f, 0.915f, -0.7f}, {1.8f, 0.03f, 1.8f}, P.dk);
  t.cyl({0.55f, 0.86f, -0.15f}, {0.55f, 1.14f, -0.15f}, 0.4f, 0.38f, 14, P.dk);
  t.cyl({0.55f, 1.14f, -0.15f}, {0.55f, 1.24f, -0.15f}, 0.3f, 0.28f, 14, P.lt);
  t.cyl({-0.6f, 0.86f, -0.3f}, {-0.6f, 0.94f, -0.3f}, 0.34f, 0.34f, 14, P.dk);
  t.box({0.7f, 1.03f, 0.9f}, {0.45f, 0.35f, 0.55f}, P.dk);
  t.box({0.7f, 1.05f, 1.18f}, {0.35f, 0.2f, 0.02f}, P.glass);
  t.cyl({-0.85f, 0.86f, 0.7f}, {-0.85f, 1.2f, 0.7f}, 0.12f, 0.12f, 10, P.dk);
  t.box({-0.85f, 1.26f, 0.7f}, {0.2f, 0.12f, 0.2f}, P.glass);
  for (const float sx : {-1.0f, 1.0f}) {
    _d_smoke(t, {sx * 1.35f, 0.62f, 0.2f}, 4, sx, P);
    whip(t, P, {sx * 1.2f, 0.78f, -1.9f}, 2.4f);
    // The rack is made of side panels, a floor at y = 0.25 and a rear rail at y = 0.65. Its depth
    // of 0.7 around z = -2.35 makes it start at the turret's rear face, z = -2.0.
    t.box({sx * 1.35f, 0.45f, -2.35f}, {0.05f, 0.4f, 0.7f}, P.dk);
  }
  t.box({0.0f, 0.25f, -2.35f}, {2.7f, 0.05f, 0.7f}, P.dk);
  t.box({0.0f, 0.65f, -2.7f}, {2.7f, 0.05f, 0.05f}, P.dk);
  for (const float x : {-0.6f, 0.6f}) t.box({x, 0.45f, -2.35f}, {0.9f, 0.35f, 0.5f}, P.tarp);
  t.box({-1.62f, 0.45f, -1.2f}, {0.26f, 0.4f, 0.9f}, P.dk);
  _add(*turret, t, "turret_mesh");

  MB g;
  // Each row holds a start and an end along the barrel followed by the radius at both ends. The
  // last row starts at 4.35, before the tube ends at 4.5, so the muzzle collar wraps the tip and
  // carries the length on to 4.62.
  gun_tube(g, P, {0.0f, 0.0f, 0.05f}, {0.8f, 0.55f, 0.3f}, P.dk,
           {{0.0f, 2.1f, 0.115f, 0.1f},
            {2.1f, 2.95f, 0.16f, 0.16f},
            {2.95f, 4.5f, 0.1f, 0.085f},
            {4.35f, 4.62f, 0.12f, 0.12f}},
           12);
  // The pivot is local to the turret. At z = 1.62 it lies slightly behind the foremost point of
  // the wedge, 1.72, so the root of the gun stays buried in the front.
  _barrel_node(root, *turret, g, {0.0f, 0.46f, 1.62f}, 0.42);
}

// Adds the fine parts to what _tank_us built, and needs the same sepv3 value, since the extra
// tiles are placed against that variant's panels. The hull details are attached first and do not
// depend on a turret; the gun and turret details follow only where their nodes exist.
void UnitModels::_det_m1(UnitModel& root, Node3D& content, const glm::vec4& base, bool sepv3) {
  const Palette P = _pal(base);
  MB b;
  const TrackRun& run = M1_TRACKS;
  track_detail(b, P, run, 18, 0.28f, 0.1f, 0.3f, 0.26f);
  for (const float sx : {-1.0f, 1.0f}) {
    // Takes the middle of the track from its outer edge and width: 1.72 - 0.66 / 2 = 1.39 on
    // either side.
    const float x = sx * (run.x_out - run.width / 2.0f);
    for (int k = 0; k < 4; ++k) {
      const float f = static_cast<float>(k) * 0.13f;
      // Four pads climb the front curve of the track. As f goes from 0 to 0.39, y rises from 0.2
      // to 0.785 and z moves from 3.6 to 3.99. The negative tilt lifts the forward edge; the rear
      // set mirrors both the z steps and the tilt.
      b.box({x, 0.2f + f * 1.5f, run.z1 - 0.52f + f}, {run.width, 0.05f, 0.2f}, P.track, {-0.7f, 0.0f, 0.0f});
      b.box({x, 0.2f + f * 1.5f, run.z0 + 0.52f - f}, {run.width, 0.05f, 0.2f}, P.track, {0.7f, 0.0f, 0.0f});
    }
    for (int k = 0; k < 6; ++k) {
      b.box({sx * 1.75f, 1.15f, -3.0f + 1.25f * static_cast<float>(k)}, {0.06f, 0.06f, 0.3f}, P.dk);
    }
    b.box({sx * 1.45f, 1.41f, 4.24f}, {0.34f, 0.03f, 0.03f}, P.metal);
    if (sepv3) {
      for (int k = 0; k < 5; ++k) {
        // Tile centres run from -2.9 to 1.1. Each tile is 0.8 long on a pitch of 1.0, which leaves
        // gaps of 0.2, and the last one ends at z = 1.5, short of the front panel that begins at
        // 2.15.
        const float z = -2.9f + 1.0f * static_cast<float>(k);
        b.box({sx * 1.79f, 0.82f, z}, {0.02f, 0.4f, 0.8f}, P.dk);
        _d_boltline(b, {sx * 1.8f, 0.9f, z - 0.3f}, {sx * 1.8f, 0.9f, z + 0.3f}, 3, 0.03f, P.metal);
      }
    }
  }
  // Both rows cover z = -3.3 to 3.5, the span given to the skirts in _tank_us, and must change
  // along with it.
  bolt_pair(b, {1.78f, 1.05f, -3.3f}, {1.78f, 1.05f, 3.5f}, 16, 0.035f, P.metal);
  bolt_pair(b, {1.78f, 0.58f, -3.3f}, {1.78f, 0.58f, 3.5f}, 16, 0.035f, P.metal);
  lamp_guards(b, P, 1.45f, 1.25f, 4.12f, 1.0f);
  tow_hooks(b, P, 0.35f, 0.85f, 4.3f, 0.18f);
  tow_hooks(b, P, 0.6f, 0.9f, -3.92f, -0.18f);
  lamp_guards(b, P, 1.4f, 1.45f, -3.92f, -1.0f);
  _d_cable(b, {1.5f, 1.2f, 3.8f}, {1.5f, 1.2f, -3.6f}, 0.045f, P.dark);
  for (const float z : {2.0f, -1.0f}) b.box({1.5f, 1.2f, z}, {0.14f, 0.1f, 0.08f}, P.metal);
  for (const float z : {0.7f, 2.0f}) {
    b.cyl({-1.45f, 1.27f, z - 0.5f}, {-1.45f, 1.27f, z + 0.5f}, 0.12f, 0.12f, 10, P.tarp);
    b.box({-1.45f, 1.2f, z}, {0.3f, 0.1f, 0.06f}, P.dk);
  }
  _d_hatch(b, {0.0f, 1.88f, 1.3f}, 0.34f, P.lt, P.dk);
  for (const float x : {-0.3f, 0.0f, 0.3f}) _d_peri(b, {x, 1.9f, 1.75f}, 0.18f, P.dk, P.glass);
  for (const float x : {-0.55f, 0.55f}) _d_grille(b, {x, 1.87f, -2.6f}, 1.0f, 1.3f, 6, P.dk, P.dark);
  _d_grille(b, {0.0f, 1.87f, -3.6f}, 2.1f, 0.3f, 6, P.dk, P.dark);
  for (const V& eye : {V(1.0f, 1.88f, 1.4f), V(-1.0f, 1.88f, 1.4f), V(1.0f, 1.88f, -3.6f), V(-1.0f, 1.88f, -3.6f)}) {
    b.box(eye, {0.06f, 0.1f, 0.12f}, P.metal);
  }
  for (const float x : {-0.9f, 0.9f}) b.cyl({x, 1.84f, -1.4f}, {x, 1.89f, -1.4f}, 0.09f, 0.09f, 10, P.metal);
  b.box({0.0f, 1.85f, 1.9f}, {1.6f, 0.02f, 0.4f}, P.dk);
  _d_boltline(b, {-0.6f, 1.87f, 1.9f}, {0.6f, 1.87f, 1.9f}, 5, 0.04f, P.metal);
  _d_boltline(b, {-1.0f, 1.5f, -3.92f}, {1.0f, 1.5f, -3.92f}, 8, 0.04f, P.metal);
  if (sepv3) {
    b.box({-0.7f, 2.0f, -3.3f}, {0.6f, 0.3f, 0.5f}, P.dk);
    _d_grille(b, {-0.7f, 2.16f, -3.3f}, 0.5f, 0.4f, 4, P.dk, P.dark);
  }
  _add(content, b, "detail_hull");
  // The hull mesh is already attached here, so a model without a turret still keeps its hull
  // details.
  if (!root.turret) return;

  // The barrel is tested on its own, so a turret without one still receives the details that
  // follow.
  if (root.barrel) {
    MB g;
    const float collars[][2] = {{0.3f, 0.135f}, {1.4f, 0.13f}, {2.2f, 0.145f}, {3.9f, 0.135f}};
    // Each pair is a position along the barrel and a radius. The first, 0.3 and 0.135, becomes a
    // ring from z = 0.25 to 0.35.
    for (const auto& c : collars) g.cyl({0.0f, 0.0f, c[0] - 0.05f}, {0.0f, 0.0f, c[0] + 0.05f}, c[1], c[1], 12, P.gun);
    // The mount's underside, at y = 0.11, is just below the collar's radius of 0.12, so it sinks
    // into the muzzle instead of hovering over it.
    g.box({0.0f, 0.15f, 4.42f}, {0.12f, 0.08f, 0.2f}, P.metal);
    g.box({0.0f, 0.2f, 4.42f}, {0.08f, 0.02f, 0.16f}, P.glass);
    _add(*root.barrel, g, "detail_m1");
  }
  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float y : {0.25f, 0.55f}) {
      // The bolts sit 0.01 outside the turret side at 1.48. Both rows stay under y = 0.64, where
      // the chamfer begins; a higher row would hang in the air.
      _d_boltline(t, {sx * 1.49f, y, -1.9f}, {sx * 1.49f, y, 0.4f}, 12, 0.035f, P.metal);
    }
    for (int k = 0; k < 3; ++k) {
      const float z = -1.6f + 0.7f * static_cast<float>(k);
      _d_bar(t, {sx * 1.3f, 0.9f, z - 0.2f}, {sx * 1.3f, 0.9f, z + 0.2f}, 0.04f, P.dk);
    }
    t.box({sx * 1.2f, 0.9f, 0.3f}, {0.08f, 0.1f, 0.14f}, P.metal);
    t.box({sx * 1.55f, 0.5f, 0.6f}, {0.12f, 0.3f, 0.5f}, P.dk);
    if (sepv3) {
      t.box({sx * 1.2f, 0.7f, 1.45f}, {0.3f, 0.25f, 0.3f}, P.dk);
      t.box({sx * 1.2f, 0.72f, 1.61f}, {0.22f, 0.14f, 0.02f}, P.glass);
    }
    t.box({sx * 1.2f, 0.85f, -1.75f}, {0.16f, 0.08f, 0.16f}, P.metal);
    t.box({sx * 1.05f, 0.9f, -1.75f}, {0.2f, 0.05f, 0.05f}, P.dk);
    t.box({sx * 1.2f, 0.93f, -1.6f}, {0.1f, 0.08f, 0.1f}, P.metal);
  }
  for (int k = 0; k < 3; ++k) {
    // The plates are 0.4 long on a pitch of 0.5, centred at z = -1.6, -1.1 and -0.6, so a gap of
    // 0.1 separates them.
    const float z = -1.6f + 0.5f * static_cast<float>(k);
    t.box({-0.1f, 0.92f, z}, {0.6f, 0.03f, 0.4f}, P.dk);
    for (const float dz : {-0.12f, 0.12f}) _d_boltline(t, {-0.3f, 0.94f, z + dz}, {0.1f, 0.94f, z + dz}, 3, 0.03f, P.metal);
  }
  vision_ring(t, P, {0.55f, 1.0f, -0.15f}, 0.4f, 8);
  _d_hatch(t, {-0.6f, 0.94f, -0.3f}, 0.3f, P.lt, P.dk);
  _d_bar(t, {-0.95f, 0.94f, -0.3f}, {-0.95f, 1.3f, -0.3f}, 0.05f, P.metal);
  t.box({-0.95f, 1.32f, -0.2f}, {0.1f, 0.12f, 0.25f}, P.gun);
  t.cyl({-0.95f, 1.32f, -0.1f}, {-0.95f, 1.32f, 0.43f}, 0.02f, 0.02f, 6, P.gun);
  t.box({0.2f, 1.0f, 0.55f}, {0.12f, 0.28f, 0.12f}, P.dk);
  t.box({0.2f, 1.2f, 0.55f}, {0.26f, 0.2f, 0.26f}, P.dk);
  t.box({0.2f, 1.2f, 0.69f}, {0.18f, 0.1f, 0.02f}, P.glass);
  t.box({0.7f, 1.22f, 0.9f}, {0.5f, 0.03f, 0.6f}, P.dk);
  // The side plates, centred at x = 0.46 and 0.94, just touch the 0.45 wide sight box from the
  // base turret, and the cover above rests on that box's top at 1.205.
  for (const float dx : {-0.24f, 0.24f}) t.box({0.7f + dx, 1.05f, 0.9f}, {0.03f, 0.36f, 0.6f}, P.dk);
  _d_bar(t, {-1.0f, 0.86f, -1.8f}, {-1.0f, 1.62f, -1.8f}, 0.04f, P.metal);
  _d_bar(t, {-1.15f, 1.6f, -1.8f}, {-0.85f, 1.6f, -1.8f}, 0.025f, P.metal);
  _d_bar(t, {-1.0f, 1.6f, -1.95f}, {-1.0f, 1.6f, -1.65f}, 0.025f, P.metal);
  t.cyl({0.0f, 0.86f, -1.0f}, {0.0f, 0.93f, -1.0f}, 0.15f, 0.15f, 10, P.dk);
  for (const float x : {-1.0f, -0.35f, 0.35f, 1.0f}) t.box({x, 0.45f, -2.35f}, {0.04f, 0.4f, 0.6f}, P.dk);
  t.cyl({-1.2f, 0.45f, -2.62f}, {1.2f, 0.45f, -2.62f}, 0.1f, 0.1f, 10, P.tarp);
  _add(*root.turret, t, "detail_turret");
}

// ---- M2 Bradley; the M3 cavalry variant carries a second launcher.

void UnitModels::_bradley(UnitModel& root, Node3D& content, const glm::vec4& base, bool cav) {
  // Follows the same three-node layout as the M1, with the deck at y = 1.78 as the turret's zero
  // height. The cav flag changes only the number of launchers.
  const Palette P = _pal(base);
  MB b;
  tracked_hull(b, P, BRADLEY_TRACKS, Skirts{1.73f, 0.45f, 0.95f, -2.9f, 3.2f, 6, 0.9f}, {0.0f, 0.62f, 0.1f},
               {2.1f, 0.6f, 6.3f},
               {{-3.32f, 0.7f}, {-3.32f, 1.78f}, {2.0f, 1.78f}, {3.48f, 1.05f}, {3.48f, 0.8f}, {3.1f, 0.6f}},
               1.12f);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.42f, 0.98f, 0.1f}, {0.62f, 0.06f, 6.7f}, P.base);
    b.box({sx * 1.13f, 1.5f, -0.6f}, {0.03f, 0.12f, 4.6f}, P.dk);
  }
  // The front slope drops 0.73 over 1.48, which gives the tilt of about 0.46 radians. _det_bradley
  // reuses this angle for a second plate on the slope, so the two belong together.
  b.box({0.0f, 1.43f, 2.75f}, {2.1f, 0.04f, 1.5f}, P.dk, {0.46f, 0.0f, 0.0f});
  headlights(b, P, 0.85f, 1.1f, 3.4f);
  tail_lights(b, P, 0.9f, 1.5f, -3.32f);
  b.box({0.0f, 1.2f, -3.36f}, {1.6f, 1.1f, 0.08f}, P.dk);
  b.box({0.0f, 1.2f, -3.41f}, {0.8f, 0.8f, 0.03f}, P.base);
  _add(content, b, "hull");

  Node3D* turret = _turret_node(root, content, {0.0f, 1.78f, 0.5f});
  MB t;
  t.prism_z(turret_section(0.88f, 0.66f, 0.18f), -0.85f, 0.82f, P.base);
  t.box({0.0f, 0.675f, 0.0f}, {1.4f, 0.03f, 1.4f}, P.lt);
  // Scale shrinks the box and its tube openings about the fixed centre y = 0.42, z = 0.1. The
  // openings follow the front face at 0.1 + 0.65 * scale: z = 0.75 at full size, 0.6525 at 0.85.
  // The lambda writes into t by reference, so it has to be called before t is attached.
  const auto launcher = [&](float x, float scale) {
    t.box({x, 0.42f, 0.1f}, {0.4f * scale, 0.52f * scale, 1.3f * scale}, P.dk);
    for (const float dy : {-0.12f, 0.12f}) {
      t.cyl({x, 0.42f + dy * scale, 0.1f + 0.65f * scale}, {x, 0.42f + dy * scale, 0.12f + 0.65f * scale}, 0.1f * scale,
            0.1f * scale, 10, P.dark);
    }
  };
  // At full size the box is 0.4 wide, so its inner face lies at x = 0.88, against the turret side.
  launcher(1.08f, 1.0f);
  if (cav) launcher(-1.06f, 0.85f);
  t.box({-0.5f, 0.8f, 0.55f}, {0.3f, 0.28f, 0.35f}, P.dk);
  t.box({-0.5f, 0.82f, 0.735f}, {0.22f, 0.14f, 0.02f}, P.glass);
  for (const float sx : {-1.0f, 1.0f}) {
    _d_smoke(t, {sx * 0.8f, 0.45f, 0.5f}, 3, sx, P);
    whip(t, P, {sx * 0.6f, 0.7f, -0.75f}, 1.7f);
  }
  _add(*turret, t, "turret_mesh");

  MB g;
  gun_tube(g, P, {0.0f, 0.0f, 0.0f}, {0.36f, 0.3f, 0.24f}, P.dk,
           {{0.0f, 2.42f, 0.055f, 0.05f}, {2.15f, 2.42f, 0.075f, 0.075f}}, 10);
  _barrel_node(root, *turret, g, {0.0f, 0.34f, 0.8f}, 0.22);
}

// Adds the fittings over _bradley's shapes in the order hull, gun, turret. The launcher details
// are placed for the full-size launcher at x = 1.08, which both variants carry.
void UnitModels::_det_bradley(UnitModel& root, Node3D& content, const glm::vec4& base, bool /*cav*/) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, BRADLEY_TRACKS, 16, 0.26f, 0.09f, 0.28f, 0.24f);
  bolt_pair(b, {1.74f, 0.88f, -2.9f}, {1.74f, 0.88f, 3.2f}, 12, 0.035f, P.metal);
  bolt_pair(b, {1.74f, 0.52f, -2.9f}, {1.74f, 0.52f, 3.2f}, 12, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float z : {-1.8f, -0.4f}) {
      b.box({sx * 1.14f, 1.35f, z}, {0.06f, 0.2f, 0.26f}, P.dk);
      b.box({sx * 1.175f, 1.38f, z}, {0.01f, 0.08f, 0.14f}, P.glass);
    }
    _d_bag(b, {sx * 1.42f, 1.18f, -2.4f}, {0.5f, 0.3f, 0.7f}, P.dk);
  }
  lamp_guards(b, P, 0.85f, 1.1f, 3.45f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.75f, 3.35f, 0.14f);
  lamp_guards(b, P, 0.9f, 1.5f, -3.32f, -1.0f);
  _d_cable(b, {-1.3f, 1.05f, 3.0f}, {-1.3f, 1.05f, -3.0f}, 0.04f, P.dark);
  for (const float x : {-0.25f, 0.0f, 0.25f}) _d_peri(b, {0.65f + x, 1.82f, 2.0f}, 0.16f, P.dk, P.glass);
  _d_hatch(b, {0.65f, 1.8f, 1.6f}, 0.28f, P.lt, P.dk);
  _d_grille(b, {0.0f, 1.81f, -2.6f}, 1.4f, 0.8f, 7, P.dk, P.dark);
  _d_grille(b, {0.0f, 1.81f, -3.15f}, 1.6f, 0.25f, 5, P.dk, P.dark);
  for (const float x : {-0.5f, 0.5f}) _d_hatch(b, {x, 1.8f, -1.3f}, 0.26f, P.lt, P.dk);
  for (const float x : {-1.0f, 1.0f}) b.box({x, 1.83f, 1.9f}, {0.06f, 0.1f, 0.12f}, P.metal);
  for (const float x : {-0.55f, 0.55f}) b.box({x, 1.6f, -3.38f}, {0.16f, 0.12f, 0.1f}, P.metal);
  b.box({0.0f, 1.05f, -3.44f}, {0.3f, 0.05f, 0.05f}, P.metal);
  _d_boltline(b, {-0.7f, 0.72f, -3.4f}, {0.7f, 0.72f, -3.4f}, 6, 0.04f, P.metal);
  b.box({0.0f, 1.2f, 3.2f}, {1.8f, 0.03f, 0.4f}, P.dk, {0.46f, 0.0f, 0.0f});
  _add(content, b, "detail_hull");
  if (!root.turret) return;

  if (root.barrel) {
    MB g;
    // V serves here as a plain pair: x is the position along the barrel, y the ring's radius, and
    // z is not read.
    for (const V& c : {V(0.3f, 0.068f, 0.0f), V(1.2f, 0.062f, 0.0f)}) {
      g.cyl({0.0f, 0.0f, c.x - 0.04f}, {0.0f, 0.0f, c.x + 0.04f}, c.y, c.y, 10, P.gun);
    }
    g.box({0.2f, -0.08f, 0.15f}, {0.1f, 0.1f, 0.3f}, P.dk);
    g.cyl({0.2f, -0.08f, 0.3f}, {0.2f, -0.08f, 1.15f}, 0.02f, 0.02f, 6, P.gun);
    _add(*root.barrel, g, "detail_bradley");
  }
  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float y : {0.2f, 0.45f}) _d_boltline(t, {sx * 0.89f, y, -0.75f}, {sx * 0.89f, y, 0.7f}, 8, 0.03f, P.metal);
    _d_bar(t, {sx * 0.7f, 0.7f, -0.6f}, {sx * 0.7f, 0.7f, -0.2f}, 0.035f, P.dk);
    t.box({sx * 0.5f, 0.7f, -0.5f}, {0.06f, 0.08f, 0.1f}, P.metal);
    t.box({sx * 0.8f, 0.42f, 0.7f}, {0.12f, 0.2f, 0.24f}, P.dk);
  }
  // The bands are 0.02 wider and higher than the launcher box, so they stand out by 0.01 all round
  // instead of sharing its faces, which would flicker.
  for (const float z : {-0.35f, 0.1f, 0.55f}) t.box({1.08f, 0.42f, z}, {0.42f, 0.54f, 0.05f}, P.dk);
  t.box({1.08f, 0.7f, 0.1f}, {0.14f, 0.06f, 0.2f}, P.metal);
  _d_bag(t, {-0.96f, 0.35f, -0.4f}, {0.16f, 0.3f, 0.5f}, P.tarp);
  t.cyl({0.35f, 0.66f, -0.35f}, {0.35f, 0.72f, -0.35f}, 0.3f, 0.3f, 14, P.dk);
  vision_ring(t, P, {0.35f, 0.76f, -0.35f}, 0.3f, 5);
  t.box({-0.5f, 0.95f, 0.55f}, {0.32f, 0.03f, 0.37f}, P.dk);
  for (const float x : {-0.2f, 0.2f}) t.box({x, 0.7f, 0.6f}, {0.08f, 0.06f, 0.1f}, P.metal);
  _add(*root.turret, t, "detail_turret");
}

// ---- M113 carrier and M901 launcher vehicle.

void UnitModels::_m113(UnitModel& root, Node3D& content, const glm::vec4& base, bool /*itv*/) {
  // This vehicle gets a turret node but no barrel node, so everything above the roof is one mesh
  // that turns as a whole.
  const Palette P = _pal(base);
  MB b;
  tracks(b, P, M113_TRACKS);
  m113_body(b, P, true);
  _add(content, b, "hull");
  // The cupola is mounted off centre at x = 0.5. Its parts stack without gaps from the roof up: 0
  // to 0.16, 0.16 to 0.32, then the box from 0.32 to 0.42.
  Node3D* turret = _turret_node(root, content, {0.5f, 2.12f, 0.35f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.16f, 0.0f}, 0.56f, 0.5f, 16, P.dk);
  t.cyl({0.0f, 0.16f, 0.0f}, {0.0f, 0.32f, 0.0f}, 0.46f, 0.42f, 16, P.base);
  t.box({0.0f, 0.37f, -0.25f}, {0.3f, 0.1f, 0.2f}, P.dk);
  _add(*turret, t, "turret_mesh");
}

// Uses the M113 tracks and body but leaves out the door panel and roof plates, and puts a raised
// launcher on the centre line. The launcher belongs to the turret node, so it turns with it.
void UnitModels::_m901(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  tracks(b, P, M113_TRACKS);
  m113_body(b, P, false);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 2.12f, -0.15f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.55f, 0.0f}, 0.26f, 0.22f, 12, P.metal);
  t.box({0.0f, 0.75f, 0.1f}, {0.6f, 0.4f, 0.7f}, P.dk);
  for (const float x : {-0.3f, 0.3f}) {
    t.box({x, 1.2f, 0.3f}, {0.38f, 0.36f, 1.75f}, P.base);
    // The dark covers are centred at z = 1.18, just past the front end of the tube boxes at 1.175,
    // so they show as openings.
    t.box({x, 1.2f, 1.18f}, {0.3f, 0.28f, 0.02f}, P.dark);
  }
  t.box({0.0f, 1.2f, -0.59f}, {1.0f, 0.42f, 0.06f}, P.dk);
  t.box({0.42f, 1.47f, 0.4f}, {0.2f, 0.18f, 0.3f}, P.dk);
  t.box({0.42f, 1.48f, 0.56f}, {0.14f, 0.1f, 0.02f}, P.glass);
  whip(t, P, {-0.3f, 0.8f, -0.3f}, 1.4f);
  _add(*turret, t, "turret_mesh");
}

// Serves both vehicles built on the M113 body. Pass itv as true only for the model from _m901,
// because the last mesh is placed around that launcher and would float above the plain cupola.
void UnitModels::_det_m113(UnitModel& root, Node3D& content, const glm::vec4& base, bool itv) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, M113_TRACKS, 14, 0.24f, 0.085f, 0.24f, 0.22f);
  // The upper row stops at z = 1.4 and the lower at 2.0 because the nose slopes back: at y = 1.9
  // the body already ends near z = 1.8, while at y = 1.0 it reaches 2.48.
  bolt_pair(b, {1.13f, 1.9f, -2.2f}, {1.13f, 1.9f, 1.4f}, 9, 0.035f, P.metal);
  bolt_pair(b, {1.13f, 1.0f, -2.2f}, {1.13f, 1.0f, 2.0f}, 9, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.13f, 1.7f, 0.8f}, {0.03f, 0.12f, 0.24f}, P.dk);
    b.box({sx * 1.145f, 1.7f, 0.8f}, {0.01f, 0.06f, 0.16f}, P.glass);
  }
  lamp_guards(b, P, 0.8f, 1.45f, 2.1f, 1.0f);
  tow_hooks(b, P, 0.0f, 0.7f, 2.4f, 0.2f);
  lamp_guards(b, P, 0.9f, 1.6f, -2.42f, -1.0f);
  // The strong negative tilt raises the forward edge, so the plate stands nearly upright ahead of
  // the nose.
  b.box({0.0f, 1.4f, 2.72f}, {2.1f, 0.05f, 0.5f}, P.base, {-1.2f, 0.0f, 0.0f});
  _d_boltline(b, {-0.9f, 1.35f, 2.75f}, {0.9f, 1.35f, 2.75f}, 7, 0.04f, P.metal);
  _d_hatch(b, {-0.6f, 2.16f, 1.2f}, 0.3f, P.lt, P.dk);
  for (const float x : {-0.75f, -0.45f, -0.15f}) _d_peri(b, {x, 2.18f, 1.58f}, 0.16f, P.dk, P.glass);
  b.box({0.0f, 2.17f, -1.3f}, {1.2f, 0.03f, 1.2f}, P.dk);
  _d_grille(b, {0.55f, 2.15f, 1.45f}, 0.7f, 0.6f, 6, P.dk, P.dark);
  _d_grille(b, {0.0f, 2.15f, -2.25f}, 1.6f, 0.25f, 5, P.dk, P.dark);
  for (const float x : {-1.0f, 1.0f}) b.box({x, 2.16f, 1.45f}, {0.06f, 0.1f, 0.12f}, P.metal);
  b.box({0.0f, 2.3f, -2.3f}, {0.08f, 0.3f, 0.08f}, P.metal);
  for (const float x : {-0.4f, 0.4f}) b.box({x, 1.85f, -2.48f}, {0.16f, 0.12f, 0.1f}, P.metal);
  tow_hooks(b, P, 0.7f, 0.7f, -2.42f, -0.13f);
  b.box({0.0f, 1.2f, -2.52f}, {0.3f, 0.05f, 0.05f}, P.metal);
  _add(content, b, "detail_hull");
  if (!root.turret) return;

  MB t;
  vision_ring(t, P, {0.0f, 0.1f, 0.0f}, 0.45f, 6);
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.05f, 0.0f}, 0.5f, 0.5f, 16, P.dk);
  _d_boltline(t, {-0.2f, 0.2f, 0.5f}, {0.2f, 0.2f, 0.5f}, 5, 0.03f, P.metal);
  _add(*root.turret, t, "detail_turret");
  // The shared cupola details are attached by now; only the launcher's own parts remain.
  if (!itv) return;
  MB i;
  for (const float x : {-0.3f, 0.3f}) {
    i.cyl({x, 1.2f, 1.15f}, {x, 1.2f, 1.19f}, 0.155f, 0.155f, 12, P.metal);
    i.box({x, 1.2f, 0.0f}, {0.4f, 0.38f, 0.08f}, P.dk);
  }
  i.box({0.0f, 1.2f, -0.64f}, {0.9f, 0.36f, 0.04f}, P.dk);
  // This housing encloses the smaller sight box and its glass from _m901, which is why a new pane
  // is set on its front face at z = 0.58.
  i.box({0.42f, 1.5f, 0.4f}, {0.26f, 0.24f, 0.36f}, P.dk);
  i.box({0.42f, 1.5f, 0.59f}, {0.18f, 0.14f, 0.02f}, P.glass);
  _d_bar(i, {0.0f, 0.55f, 0.0f}, {0.0f, 0.95f, 0.0f}, 0.08f, P.metal);
  _d_bar(i, {0.0f, 0.2f, -0.2f}, {0.25f, 1.0f, -0.5f}, 0.05f, P.metal);
  _d_bag(i, {0.0f, 0.4f, -0.45f}, {0.4f, 0.3f, 0.25f}, P.tarp);
  _add(*root.turret, i, "detail_itv");
}

}  // namespace quarn
