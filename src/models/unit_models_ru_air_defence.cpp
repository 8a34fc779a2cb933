/*
 * Builds four vehicles, one on tracks and three on trucks, each as a base pass and a `_det_` pass
 * that adds finer parts as separate meshes. Both passes read the same track or truck constants and
 * placement helpers, which keeps the details on the surfaces they belong to. Where there is a
 * turret, the base pass creates it and stores it in `root`, so it must run before the detail pass,
 * which otherwise stops after the hull. Hull parts use the `content` frame and turret parts the
 * turret's own frame.
 */
#include "models/ground_parts.h"
#include "models/unit_models.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

using V = glm::vec3;

// These values fill the struct by position, so their order must follow its declaration. `_tor` and
// `_det_tor` both use this set, so an edit moves the running gear and its details together.
const TrackRun TOR_TRACKS = {-3.05f, 3.2f, 1.58f, 0.58f, 0.95f, 0.33f, 0.30f, 6, 0.33f, 0.42f, 0.98f, 0.05f, 7};
const Truck PANTSIR = {-3.25f, 3.75f, {-2.65f, -1.55f, 1.65f, 2.75f}, 1.18f, 0.54f, 2.3f, 1.46f, 1.75f};
const Truck RADAR = {-3.0f, 3.6f, {-2.2f, -1.05f, 1.75f, 2.85f}, 1.16f, 0.54f, 2.3f, 1.44f, 1.8f};
const Truck EW = {-3.2f, 3.55f, {-2.5f, -1.4f, 1.6f, 2.7f}, 1.16f, 0.54f, 2.3f, 1.44f, 1.75f};

// The Pantsir's tube packs: 3 columns from 0.5 to 0.98 off the centre line, 2 rows, front raised 0.14.
const V PACK_TURN(-0.14f, 0.0f, 0.0f);
V tube_mouth(float sx, int col, int row) {
  const V centre(sx * (0.5f + 0.24f * static_cast<float>(col)), 0.45f + 0.22f * static_cast<float>(row), -0.1f);
  return centre + Node3D::basis_of(PACK_TURN) * V(0.0f, 0.0f, 0.725f);
}

// The radar face: its centre 1.5 above the turret, its top leaning 0.12 rad toward the front.
const V FACE_CENTRE(0.0f, 1.5f, 0.1f);
const V FACE_TURN(0.12f, 0.0f, 0.0f);
// Offsets are in the face's own axes, with +z out of its front. The slab is 0.22 deep, so its
// front surface is at z 0.11 and its back at -0.11.
V on_face(const V& offset) { return FACE_CENTRE + Node3D::basis_of(FACE_TURN) * offset; }

// The EW panel: 3.3 above the ground over the shelter's rear, its top leaning back 0.22 rad.
const V PANEL_CENTRE(0.0f, 3.3f, -2.3f);
const V PANEL_TURN(-0.22f, 0.0f, 0.0f);
// The same scheme as on_face, but the result is in the `content` frame because the panel belongs
// to the hull mesh. Its front surface is at z 0.08.
V on_panel(const V& offset) { return PANEL_CENTRE + Node3D::basis_of(PANEL_TURN) * offset; }

// A shelter box standing on the frame, rear end at the frame's rear.
void shelter(MB& b, const Palette& P, const glm::vec3& size, float rear) {
  // Box centres are half a size above the floor and ahead of `rear`, so the shelter grows up and
  // forward when its size changes. The roof plate is inset 0.05 on each side.
  b.box({0.0f, TRUCK_FLOOR + size.y / 2.0f, rear + size.z / 2.0f}, size, P.base);
  b.box({0.0f, TRUCK_FLOOR + size.y + 0.015f, rear + size.z / 2.0f}, {size.x - 0.1f, 0.03f, size.z - 0.1f}, P.dk);
}

}  // namespace

// ---- Tor.

void UnitModels::_tor(UnitModel& root, Node3D& content, const glm::vec4& base) {
  // The hull is made in `content` and the launcher in the turret's frame, 1.78 up. Heights in the
  // second builder therefore count from the turret's foot.
  const Palette P = _pal(base);
  MB b;
  tracked_hull(b, P, TOR_TRACKS, Skirts{1.7f, 0.5f, 1.0f, -2.5f, 2.7f, 1, 5.2f}, {0.0f, 0.6f, 0.1f},
               {1.9f, 0.55f, 5.9f},
               {{-3.1f, 0.85f}, {-3.1f, 1.72f}, {1.8f, 1.72f}, {3.3f, 1.05f}, {3.3f, 0.85f}, {2.9f, 0.65f}},
               1.14f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.41f, 1.0f, 0.1f}, {0.58f, 0.06f, 6.2f}, P.base);
  b.box({0.0f, 1.74f, -0.6f}, {2.0f, 0.04f, 4.4f}, P.lt);
  headlights(b, P, 0.9f, 1.15f, 3.1f);
  tail_lights(b, P, 0.9f, 1.4f, -3.08f);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.78f, 0.15f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, 0.62f, 0.62f, 14, P.dk);
  t.box({0.0f, 0.8f, 0.8f}, {1.7f, 1.5f, 0.5f}, P.base);
  // The dark plate is 0.02 thick and centred 0.01 ahead of the housing's front at z 1.05, so it
  // lies on that face and doesn't share its plane.
  t.box({0.0f, 0.85f, 1.06f}, {1.45f, 1.25f, 0.02f}, P.dark);
  t.box({0.0f, 0.545f, -0.6f}, {1.9f, 0.89f, 1.7f}, P.dk);
  // Four blocks meet edge to edge: widths of 0.72 centred at -0.36 and 0.36 touch at x 0, and
  // depths of 0.66 touch at z -0.6. They stand on the body's top at 0.99, and their dark covers
  // end at 1.37.
  for (const float x : {-0.36f, 0.36f}) {
    for (const float z : {-0.93f, -0.27f}) {
      t.box({x, 1.17f, z}, {0.72f, 0.36f, 0.66f}, P.base);
      t.box({x, 1.36f, z}, {0.66f, 0.02f, 0.6f}, P.dark);
    }
  }
  t.box({0.55f, 1.65f, -1.2f}, {0.3f, 0.6f, 0.04f}, P.metal);
  _add(*turret, t, "turret_mesh");
}

// The turret details rest on sizes written out in `_tor`, such as the 1.37 top of the launch
// blocks, so a change there has to be carried over here.
void UnitModels::_det_tor(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  track_detail(b, P, TOR_TRACKS, 14, 0.24f, 0.08f, 0.22f, 0.22f);
  bolt_pair(b, {1.71f, 0.9f, -2.4f}, {1.71f, 0.9f, 2.6f}, 12, 0.035f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    // Four panels with centres at z -1.9, -0.6, 0.7 and 2.0; at 0.9 long they leave gaps of 0.4.
    for (int k = 0; k < 4; ++k) b.box({sx * 1.705f, 0.65f, -1.9f + 1.3f * static_cast<float>(k)}, {0.02f, 0.2f, 0.9f}, P.dk);
    _d_boltline(b, {sx * 0.95f, 1.77f, -2.6f}, {sx * 0.95f, 1.77f, -1.4f}, 5, 0.035f, P.metal);
  }
  lamp_guards(b, P, 0.9f, 1.15f, 3.12f, 1.0f);
  tow_hooks(b, P, 0.5f, 0.8f, 3.3f, 0.28f);
  lamp_guards(b, P, 0.9f, 1.4f, -3.07f, -1.0f);
  _d_hatch(b, {0.5f, 1.76f, 2.0f}, 0.26f, P.lt, P.dk);
  // The three periscopes are centred on the hatch's x of 0.5 and stand ahead of its front edge at
  // z 2.26.
  for (const float x : {0.3f, 0.5f, 0.7f}) _d_peri(b, {x, 1.78f, 2.35f}, 0.14f, P.dk, P.glass);
  _d_grille(b, {0.0f, 1.77f, -2.75f}, 1.8f, 0.5f, 5, P.dk, P.dark);
  _add(content, b, "detail_hull");
  // The hull details are already in place by now; a model with no turret just goes without the
  // rest.
  if (!root.turret) return;
  MB t;
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 4; ++k) {
      // The lids on each side have centres at z -1.1, -0.8, -0.5 and -0.2, over the blocks `_tor`
      // puts at x -0.36 and 0.36. A depth of 0.26 on a step of 0.3 leaves a gap of 0.04, and the
      // strip on each lid's outer edge takes its side from sx.
      const V lid(sx * 0.36f, 1.38f, -1.2f + 0.3f * static_cast<float>(k) + 0.1f);
      t.box(lid, {0.6f, 0.03f, 0.26f}, P.metal);
      t.box(lid + V(0.0f, 0.02f, 0.0f), {0.46f, 0.02f, 0.18f}, P.dark);
      t.box(lid + V(sx * 0.31f, 0.02f, 0.0f), {0.04f, 0.04f, 0.24f}, P.metal);
    }
    _d_boltline(t, {sx * 0.96f, 0.2f, -1.3f}, {sx * 0.96f, 0.2f, 0.0f}, 6, 0.035f, P.metal);
    t.box({sx * 0.8f, 0.8f, 1.1f}, {0.04f, 1.2f, 0.06f}, P.metal);
  }
  _d_boltline(t, {-0.7f, 1.5f, 1.07f}, {0.7f, 1.5f, 1.07f}, 7, 0.035f, P.metal);
  t.box({0.0f, 0.11f, 0.0f}, {1.0f, 0.02f, 1.0f}, P.dk);
  _add(*root.turret, t, "detail_turret");
}

// ---- Pantsir.

void UnitModels::_pantsir(UnitModel& root, Node3D& content, const glm::vec4& base) {
  // The truck, the turret and the guns go into three meshes, because the turret and the barrel are
  // nodes of their own that can move apart from the hull.
  const Palette P = _pal(base);
  MB b;
  truck_chassis(b, root, content, P, PANTSIR);
  equipment_block(b, P, PANTSIR, 1.8f);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.5f, -1.15f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}, 0.66f, 0.66f, 14, P.dk);
  t.box({0.0f, 0.495f, 0.0f}, {1.7f, 0.75f, 1.4f}, P.base);
  t.box({0.0f, 0.88f, 0.0f}, {1.5f, 0.02f, 1.2f}, P.lt);
  // The same turn that tilts the mouths gives the tubes' axis, so stepping 1.45 back from a mouth
  // along the turned z axis finds the tube's rear end.
  const glm::mat3 turn = Node3D::basis_of(PACK_TURN);
  for (const float sx : {-1.0f, 1.0f}) {
    // Three columns by two rows on both sides make 12 tubes.
    for (int col = 0; col < 3; ++col) {
      for (int row = 0; row < 2; ++row) {
        const V mouth = tube_mouth(sx, col, row);
        t.cyl(mouth - turn * V(0.0f, 0.0f, 1.45f), mouth, 0.085f, 0.085f, 10, P.dk);
      }
    }
    t.box({sx * 0.42f, 0.92f, -0.75f}, {0.1f, 1.6f, 0.12f}, P.dk);
  }
  t.box({0.0f, 1.14f, 0.1f}, {0.6f, 0.5f, 0.75f}, P.dk);
  t.box({0.0f, 1.15f, 0.48f}, {0.46f, 0.3f, 0.02f}, P.glass);
  _add(*turret, t, "turret_mesh");
  // The guns are drawn around the barrel node's origin, not the turret's, so both follow when that
  // node moves. In `content` the origin lies at (0, 2.22, -0.45).
  MB g;
  g.box({0.0f, 0.0f, 0.0f}, {0.6f, 0.3f, 0.3f}, P.dk);
  for (const float x : {-0.16f, 0.16f}) g.cyl({x, 0.0f, 0.0f}, {x, 0.0f, 2.2f}, 0.045f, 0.038f, 8, P.gun);
  _barrel_node(root, *turret, g, {0.0f, 0.72f, 0.7f}, 0.15);
}

void UnitModels::_det_pantsir(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  truck_detail(b, P, PANTSIR);
  cab_wipers(b, P, PANTSIR);
  cab_roof_lamps(b, P, PANTSIR);
  cab_steps(b, P, PANTSIR);
  spare_wheel(b, P, PANTSIR, 0.0f);
  _add(content, b, "detail_hull");
  // `_pantsir` sets this pointer, so the turret details depend on that pass having run.
  if (!root.turret) return;
  MB t;
  const glm::mat3 turn = Node3D::basis_of(PACK_TURN);
  for (const float sx : {-1.0f, 1.0f}) {
    for (int col = 0; col < 3; ++col) {
      for (int row = 0; row < 2; ++row) {
        const V mouth = tube_mouth(sx, col, row);
        // A collar 0.05 long closes over the tube's end, from 0.04 behind the mouth to 0.01 ahead
        // of it. Its radius of 0.1 against the tube's 0.085 lets it show all round, and taking the
        // mouth from tube_mouth keeps it on the tube.
        t.cyl(mouth - turn * V(0.0f, 0.0f, 0.04f), mouth + turn * V(0.0f, 0.0f, 0.01f), 0.1f, 0.1f, 10, P.metal);
      }
    }
    t.box({sx * 0.86f, 0.8f, -0.9f}, {0.42f, 1.3f, 0.04f}, P.dk);
    _d_boltline(t, {sx * 0.86f, 0.25f, -0.93f}, {sx * 0.86f, 1.35f, -0.93f}, 6, 0.03f, P.metal);
    t.box({sx * 0.88f, 0.7f, 0.45f}, {0.16f, 0.2f, 0.24f}, P.dk);
    // The glass starts at 0.96 off the centre line, exactly where its housing ends.
    t.box({sx * 0.965f, 0.7f, 0.45f}, {0.01f, 0.12f, 0.16f}, P.glass);
  }
  t.cyl({0.0f, 0.88f, 0.1f}, {0.0f, 0.94f, 0.1f}, 0.32f, 0.32f, 12, P.dk);
  _d_boltline(t, {-0.7f, 0.4f, 0.71f}, {0.7f, 0.4f, 0.71f}, 8, 0.03f, P.metal);
  t.box({0.0f, 0.5f, -0.75f}, {0.6f, 0.4f, 0.1f}, P.dk);
  _add(*root.turret, t, "detail_turret");
}

// ---- Counter-battery radar truck.

void UnitModels::_radar_ru(UnitModel& root, Node3D& content, const glm::vec4& base) {
  // The shelter stays on the hull, while the mast and the radar face go into the turret mesh and
  // turn with it.
  const Palette P = _pal(base);
  MB b;
  truck_chassis(b, root, content, P, RADAR);
  shelter(b, P, {2.2f, 1.2f, 2.6f}, RADAR.frame_z0);
  // The side panels are set by hand for a shelter 2.2 wide, whose walls are at x -1.1 and 1.1;
  // they don't follow a change of its size.
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.11f, TRUCK_FLOOR + 0.6f, -1.7f}, {0.02f, 0.8f, 1.6f}, P.dk);
  _add(content, b, "hull");
  Node3D* turret = _turret_node(root, content, {0.0f, 1.5f, -1.2f});
  MB t;
  t.cyl({0.0f, 0.0f, 0.0f}, {0.0f, 0.9f, 0.0f}, 0.5f, 0.5f, 14, P.metal);
  t.box(FACE_CENTRE, {2.6f, 2.1f, 0.22f}, P.base, FACE_TURN);
  t.box(on_face({0.0f, 0.0f, 0.12f}), {2.3f, 1.82f, 0.02f}, P.dark, FACE_TURN);
  for (int k = 0; k < 4; ++k) {
    const float y = -0.75f + 0.5f * static_cast<float>(k);
    // Going up the face from -0.75 to 0.75 each bar stands 0.03 further out, at 0.15, 0.18, 0.21
    // and 0.24. They turn with FACE_TURN so that they stay parallel to it.
    t.box(on_face({0.0f, y, 0.15f + 0.03f * static_cast<float>(k)}), {2.2f, 0.04f, 0.04f}, P.metal, FACE_TURN);
  }
  for (const float sx : {-1.0f, 1.0f}) _d_bar(t, {sx * 0.4f, 0.8f, 0.0f}, on_face({sx * 0.8f, -0.3f, -0.12f}), 0.08f, P.metal);
  _add(*turret, t, "turret_mesh");
}

void UnitModels::_det_radar_ru(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  truck_detail(b, P, RADAR);
  cab_roof_lamps(b, P, RADAR);
  // Repeats the 1.2 shelter height passed in `_radar_ru`; the roof fittings and the upper bolts
  // depend on the two agreeing.
  const float roof = TRUCK_FLOOR + 1.2f;
  for (const float sx : {-1.0f, 1.0f}) {
    // This panel overlaps the long side panel between z -2.5 and -2.2. Sitting 0.005 further out
    // keeps its outer face in front.
    b.box({sx * 1.115f, TRUCK_FLOOR + 0.6f, -2.5f}, {0.02f, 0.9f, 0.6f}, P.dk);
    for (int k = 0; k < 4; ++k) {
      b.box({sx * 1.13f, TRUCK_FLOOR + 0.35f + 0.16f * static_cast<float>(k), -2.5f}, {0.02f, 0.05f, 0.45f}, P.dark);
    }
    _d_boltline(b, {sx * 1.11f, roof - 0.06f, -2.9f}, {sx * 1.11f, roof - 0.06f, -0.5f}, 7, 0.035f, P.metal);
  }
  b.box({0.0f, roof + 0.15f, -2.55f}, {1.2f, 0.3f, 0.7f}, P.dk);
  _d_grille(b, {0.0f, roof + 0.31f, -2.55f}, 1.1f, 0.6f, 6, P.dk, P.dark);
  whip(b, P, {-0.5f, roof + 0.3f, -2.3f}, 1.36f);
  _add(content, b, "detail_hull");
  if (!root.turret) return;
  MB t;
  // The rows lie 0.21 and 0.63 above and below the face centre's height of 1.5, and the five
  // uprights below run from x -0.88 to 0.88. They are given directly in the turret's frame, so a
  // change to FACE_CENTRE doesn't move them.
  for (const float y : {0.87f, 1.29f, 1.71f, 2.13f}) t.cyl({-0.9f, y, 0.26f}, {0.9f, y, 0.26f}, 0.03f, 0.03f, 6, P.metal);
  for (int k = 0; k < 5; ++k) {
    const float x = -0.88f + 0.44f * static_cast<float>(k);
    t.cyl({x, 0.66f, 0.26f}, {x, 2.34f, 0.26f}, 0.025f, 0.025f, 6, P.metal);
  }
  _d_boltline(t, {-0.4f, 0.5f, 0.5f}, {0.4f, 0.5f, 0.5f}, 8, 0.03f, P.metal);
  t.box({0.0f, 0.3f, -0.55f}, {0.4f, 0.3f, 0.2f}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) _d_bar(t, {sx * 0.3f, 0.5f, -0.3f}, on_face({sx * 0.5f, 0.1f, -0.12f}), 0.06f, P.metal);
  _add(*root.turret, t, "detail_turret");
}

// ---- Electronic-warfare truck.

void UnitModels::_ew_ru(UnitModel& root, Node3D& content, const glm::vec4& base) {
  // No turret is made here: the panel, its struts and the whips share the hull's builder and mesh,
  // so the panel stays fixed to the truck.
  const Palette P = _pal(base);
  MB b;
  truck_chassis(b, root, content, P, EW);
  shelter(b, P, {2.25f, 1.65f, 3.2f}, EW.frame_z0);
  // Must match the 1.65 height given to `shelter` just above, and `_det_ew_ru` repeats it.
  const float roof = TRUCK_FLOOR + 1.65f;
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.135f, TRUCK_FLOOR + 0.8f, -1.6f}, {0.02f, 1.2f, 2.0f}, P.dk);
  b.box(PANEL_CENTRE, {2.4f, 1.9f, 0.16f}, P.base, PANEL_TURN);
  b.box(on_panel({0.0f, 0.0f, 0.09f}), {2.15f, 1.65f, 0.02f}, P.dark, PANEL_TURN);
  for (const float y : {-0.5f, 0.0f, 0.5f}) {
    // Both ends go through on_panel, so the rods lean with the panel. They sit 0.01 deep in the
    // dark plate, whose front is at 0.10.
    b.cyl(on_panel({-0.95f, y, 0.12f}), on_panel({0.95f, y, 0.12f}), 0.03f, 0.03f, 6, P.metal);
  }
  // The struts start on the roof and end at the panel's back surface, 0.08 behind its centre.
  for (const float sx : {-1.0f, 1.0f}) _d_bar(b, {sx * 0.8f, roof, -1.7f}, on_panel({sx * 0.8f, 0.0f, -0.08f}), 0.08f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    whip(b, P, {sx * 1.0f, roof, -0.15f}, 1.7f);
    whip(b, P, {sx * 1.0f, roof, -3.05f}, 1.2f);
  }
  b.box({0.3f, roof + 0.35f, -0.6f}, {0.9f, 0.7f, 0.7f}, P.dk);
  _add(content, b, "hull");
}

// With no turret to detail, one builder and one mesh are enough and `root` goes unused.
void UnitModels::_det_ew_ru(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  truck_detail(b, P, EW);
  const float roof = TRUCK_FLOOR + 1.65f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 5; ++k) {
      // Five slats at 0.4 to 1.2 above the floor are centred on the 0.8 height of the side panel,
      // and their outer faces stand 0.015 beyond it.
      b.box({sx * 1.15f, TRUCK_FLOOR + 0.4f + 0.2f * static_cast<float>(k), -1.6f}, {0.02f, 0.06f, 1.6f}, P.dark);
    }
    for (const float y : {roof - 0.08f, TRUCK_FLOOR + 0.1f}) {
      _d_boltline(b, {sx * 1.13f, y, -3.0f}, {sx * 1.13f, y, -0.2f}, 9, 0.035f, P.metal);
    }
  }
  b.box({0.8f, roof + 0.1f, -2.9f}, {0.2f, 0.2f, 0.2f}, P.light);
  // The plate starts 0.03 above the shelter's top, which is where the roof plate laid by `shelter`
  // ends.
  b.box({0.0f, roof + 0.04f, -1.2f}, {1.5f, 0.02f, 2.2f}, P.dk);
  _add(content, b, "detail_hull");
}

}  // namespace quarn
