/*
 * Models four helicopters from primitive solids, with the nose toward +z, y up and the ground at y
 * = 0. A build function collects the hull in one MB and adds it to the content node as `body`,
 * then hangs rotor nodes with their own meshes and registers their spin on the root. The matching
 * `_det_` function lays a `detail_hull` mesh over that hull and looks the rotor nodes up by name,
 * so the build has to run first; otherwise the rotor detail is skipped without any message. Build
 * and detail repeat the same dimensions as literals, so a change in one has to be carried into the
 * other.
 */
#include <numbers>

#include "models/air_parts.h"
#include "models/unit_models.h"

namespace quarn {

namespace {

using V = glm::vec3;
constexpr float PI = std::numbers::pi_v<float>;
constexpr V UP{0.0f, 1.0f, 0.0f};
// Spin axis for tail rotors. It has to stay along x because tail_blades lays the hub on x and
// sweeps its bars in the y-z plane.
constexpr V ACROSS{1.0f, 0.0f, 0.0f};

// The cast turns both a null child and a child that is not a Node3D into null, so callers have to
// test the result before using it.
Node3D* part_named(Node3D& content, const char* name) { return dynamic_cast<Node3D*>(content.find_child(name)); }

// Two engine nacelles along z on the shoulders: dark intake in front, round exhaust behind.
void nacelles(MB& b, const Palette& P, float x, float y, float front, float back, float r) {
  for (const float sx : {-1.0f, 1.0f}) {
    // `front` has to be the larger z. The intake disc is built from it toward +z and the exhaust
    // from `back` toward -z, so 1.4 and -1.1 give a nacelle that reaches from 1.44 to -1.34 in
    // all.
    b.cyl({sx * x, y, front}, {sx * x, y, back}, r, r * 0.9f, 12, P.dk);
    // The disc starts at the tube's end and stands 0.04 ahead of it, so the two front faces do not
    // lie in one plane.
    b.cyl({sx * x, y, front}, {sx * x, y, front + 0.04f}, r * 0.72f, r * 0.72f, 12, P.dark);
    b.cyl({sx * x, y, back}, {sx * x, y, back - 0.24f}, r * 0.64f, r * 0.7f, 12, P.dark);
  }
}

// Stub wings, one box a side centred at (+-x, y, z).
void stub_wings(MB& b, const Palette& P, float x, float y, float z, float span, float chord) {
  // x is the middle of the wing, not its root. A span of 1.7 at x = 1.32 runs from 0.47 to 2.17,
  // which buries the root in a hull of half-width 0.62 and leaves no gap at the joint.
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * x, y, z}, {span, 0.16f, chord}, P.base);
}

// Main wheels with struts up to the belly, and a tail wheel with its strut up to the boom.
void heli_gear(MB& b, const Palette& P, float main_x, float main_r, float main_z, float belly, const V& tail,
               float tail_r, float boom_y) {
  for (const float sx : {-1.0f, 1.0f}) {
    // The centre sits one radius up, so the wheel touches the ground at y = 0 whatever its size.
    const V wheel(sx * main_x, main_r, main_z);
    gear_wheel(b, wheel, main_r, 0.21f, P);
    // The strut ends 0.15 above the belly line and at x = 0.5, inside the hull, so its upper end
    // does not show.
    UnitModels::_d_cable(b, wheel, {sx * 0.5f, belly + 0.15f, main_z - 0.15f}, 0.05f, P.metal);
  }
  // tail.y is not read: the height comes from tail_r, as with the main wheels.
  gear_wheel(b, {tail.x, tail_r, tail.z}, tail_r, 0.14f, P);
  // The upper end is fixed at x = 0 on the boom's centre line, so a wheel set off to one side,
  // such as the one at x = -0.25, gets a slanted strut.
  UnitModels::_d_cable(b, {tail.x, tail_r, tail.z}, {0.0f, boom_y, tail.z + 0.2f}, 0.04f, P.metal);
}

// A mast and hub under the blades of a main rotor, in the rotor's frame.
void rotor_head(MB& b, const Palette& P, float mast, float hub_r) {
  // The origin of the rotor's frame is the hub centre and the mast hangs down from it. Its length
  // has to reach the hull roof: a hub at y = 2.95 with a mast of 0.65 ends at 2.30, just inside a
  // roof that is about 2.32 high there.
  b.cyl({0.0f, -mast, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.13f, 0.12f, 10, P.dk);
  b.cyl({0.0f, -0.08f, 0.0f}, {0.0f, 0.08f, 0.0f}, hub_r, hub_r, 12, P.dk);
}

// A tail rotor turning about x: hub along x and two crossed bars (four blades) in the y-z plane, the
// first at `first` from vertical and the second a right angle on, with light tips; `side` is the side
// of the fin it turns on.
void tail_blades(MB& b, const Palette& P, float span, float chord, float first, float side) {
  b.cyl({-0.12f * side, 0.0f, 0.0f}, {0.12f * side, 0.0f, 0.0f}, 0.12f, 0.1f, 10, P.dk);
  for (int k = 0; k < 2; ++k) {
    const float a = first + PI / 2.0f * static_cast<float>(k);
    // The two bars are shifted along x so that they do not cut through each other. With a
    // thickness of 0.05, the first fills 0.025 to 0.075 and the second 0.085 to 0.135.
    const float x = (0.05f + 0.06f * static_cast<float>(k)) * side;
    // This is the y axis turned by `a` about x, the same turn the bar's box gets, so the tips
    // below stay on the bar's ends.
    const V along(0.0f, std::cos(a), std::sin(a));
    b.box({x, 0.0f, 0.0f}, {0.05f, span, chord}, P.dark, {a, 0.0f, 0.0f});
    for (const float end : {-1.0f, 1.0f}) {
      // The tip is 0.24 long and centred 0.12 short of the bar's end, so both end flush: a span of
      // 2.5 puts it from 1.01 to 1.25. It is slightly thicker and wider than the bar and therefore
      // encloses it.
      b.box(V(x, 0.0f, 0.0f) + along * (end * (span / 2.0f - 0.12f)), {0.06f, 0.24f, chord * 1.15f}, P.lt, {a, 0.0f, 0.0f});
    }
  }
}

// The main rotor: node `rotor_main` with mast, hub and blades (crossed bars for an even count, single
// blades otherwise), turning about +y faster with the unit's speed.
void main_rotor(UnitModel& root, Node3D& content, const Palette& P, const V& at, float mast, float hub_r, int blades,
                float radius, float chord, double speed) {
  // The node carries the position, and the mesh below is built around its origin. Blades built in
  // hull coordinates would circle the hull's origin instead of the hub.
  Node3D* rotor = part_node(content, "rotor_main", at);
  MB b;
  rotor_head(b, P, mast, hub_r);
  // An even count pairs up opposite blades, so the helper gets the full diameter. An odd count has
  // no opposite blades, and each one is placed singly by its radius.
  if (blades % 2 == 0) {
    UnitModels::_rotor_blades(b, 2.0f * radius, chord, P.dark, P.lt, blades);
  } else {
    for (int k = 0; k < blades; ++k) {
      // Blades are spread evenly over a full turn; five of them stand at 0, 72, 144, 216 and 288
      // degrees.
      UnitModels::mb_blade(b, radius, chord, P.dark, P.lt, 2.0f * PI * static_cast<float>(k) / static_cast<float>(blades));
    }
  }
  UnitModels::_add(*rotor, b, "blades");
  UnitModels::_add_spin(root, *rotor, UP, speed, true);
}

// The tail rotor: node `rotor_tail` beside the fin, turning about +x at a fixed rate.
void tail_rotor(UnitModel& root, Node3D& content, const Palette& P, const V& at, float span, float chord, float first,
                double speed) {
  Node3D* rotor = part_node(content, "rotor_tail", at);
  MB b;
  // The side follows from the sign of the node's x, so the hub and the bar offsets point away from
  // the fin. An x of exactly 0 counts as the +x side.
  tail_blades(b, P, span, chord, first, at.x < 0.0f ? -1.0f : 1.0f);
  UnitModels::_add(*rotor, b, "blades");
  UnitModels::_add_spin(root, *rotor, ACROSS, speed, false);
}

// The hub fairing of a tail rotor, a short metal cylinder along x.
void tail_hub_detail(Node3D* tail, const Palette& P, float side) {
  if (!tail) return;
  MB b;
  // `side` has to agree with the sign of the tail rotor's x in the build function. The cylinder is
  // thinner than the hub but longer, so it shows 0.06 beyond the hub on the fin's side and 0.08 on
  // the outer side.
  b.cyl({-0.18f * side, 0.0f, 0.0f}, {0.2f * side, 0.0f, 0.0f}, 0.07f, 0.05f, 10, P.metal);
  // The mesh goes on the rotor node and not on the content node, so that it turns together with
  // the blades.
  UnitModels::_add(*tail, b, "detail_tailhub");
}

// Rivet lines along both sides of a fuselage: one low line and one high line.
void side_rivets(MB& b, const Palette& P, float x, float low_y, float high_y, float front, float back, int low_n,
                 int high_n) {
  for (const float sx : {-1.0f, 1.0f}) {
    UnitModels::_d_boltline(b, {sx * x, low_y, front}, {sx * x, low_y, back}, low_n, 0.035f, P.dk);
    // The high line starts 1.2 further back because the hull top falls toward the nose. On the
    // first helicopter a line at y = 2.1 would float above the hull at z = 4.8, where the top is
    // about 2.02, but fits at 3.6, where it is about 2.20.
    UnitModels::_d_boltline(b, {sx * x, high_y, front - 1.2f}, {sx * x, high_y, back}, high_n, 0.035f, P.dk);
  }
}

// Tip plates on the stub wings with a red lamp on the left and a white one on the right, and a rail
// under each pylon point.
void stub_tips(MB& b, const Palette& P, float tip_x, float y, float z, float chord, float inner_x, float outer_x) {
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * tip_x, y, z}, {0.04f, 0.3f, chord}, P.dk);
    // The lamp sits on the outer face of the plate, 0.1 behind the leading edge. Here -x counts as
    // the left side, the one with the red lamp.
    b.box({sx * (tip_x + 0.04f), y, z + chord / 2.0f - 0.1f}, {0.06f, 0.08f, 0.1f}, sx < 0.0f ? P.red : P.light);
    for (const float x : {inner_x, outer_x}) b.box({sx * x, y - 0.11f, z}, {0.08f, 0.05f, chord * 0.75f}, P.metal);
    // The strip runs from x = 0.5 out to the tip, so tip_x has to exceed 0.5. A tip at 2.18 gives
    // a centre of 1.34 and a width of 1.68.
    b.box({sx * (tip_x + 0.5f) / 2.0f, y + 0.09f, z - chord / 2.0f + 0.12f}, {tip_x - 0.5f, 0.02f, 0.03f}, P.dk);
  }
}

// Rings at the nacelle intakes, bands around them and a panel on top.
void nacelle_detail(MB& b, const Palette& P, float x, float y, float front, float back, float r) {
  for (const float sx : {-1.0f, 1.0f}) {
    b.cyl({sx * x, y, front - 0.02f}, {sx * x, y, front + 0.06f}, r * 1.04f, r * 1.04f, 12, P.metal);
    for (const float t : {0.35f, 0.7f}) {
      // The bands are placed by their share of the length from the front. For 1.4 and -1.1 they
      // fall at z = 0.525 and -0.35. The tube narrows toward the back while the bands keep their
      // radius, so they stay outside it.
      const float z = front + (back - front) * t;
      b.cyl({sx * x, y, z - 0.03f}, {sx * x, y, z + 0.03f}, r * 1.03f, r * 1.03f, 12, P.dk);
    }
    // The panel covers half the nacelle's length, and front - back has to be positive for that
    // length to make sense.
    b.box({sx * x, y + r * 0.98f, (front + back) / 2.0f}, {r * 0.8f, 0.03f, (front - back) * 0.5f}, P.lt);
  }
}

// Braces from the main wheels to the fuselage and hub caps on their outer faces.
void gear_detail(MB& b, const Palette& P, float main_x, float main_r, float main_z, float belly) {
  for (const float sx : {-1.0f, 1.0f}) {
    // Called with the same four wheel and belly values as heli_gear. This brace leans forward by
    // 0.35 where the strut leans back by 0.15, so together they form a V above the wheel.
    UnitModels::_d_cable(b, {sx * main_x, main_r, main_z}, {sx * 0.55f, belly + 0.1f, main_z + 0.35f}, 0.03f, P.metal);
    b.cyl({sx * (main_x + 0.1f), main_r, main_z}, {sx * (main_x + 0.14f), main_r, main_z}, 0.14f, 0.1f, 10, P.metal);
  }
}

// Frame hoops across a canopy, rails along its sides and a spine along its top.
void canopy_frame(MB& b, const Palette& P, float half_width, const std::vector<glm::vec2>& hoops, float rail_y,
                  float front, float back) {
  // A hoop is stored as (z, y), so hoop.x is the position along the hull and hoop.y the height.
  // The bar overhangs the glass by 0.02 on either side; an empty list gives no hoops.
  for (const glm::vec2& hoop : hoops) b.box({0.0f, hoop.y, hoop.x}, {half_width * 2.0f + 0.04f, 0.05f, 0.06f}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * (half_width + 0.01f), rail_y, (front + back) / 2.0f}, {0.03f, 0.04f, front - back}, P.metal);
  }
}

// Rivet lines and a bolted panel along the tail boom.
void boom_detail(MB& b, const Palette& P, const V& root, const V& end, float r_root, float r_end, int rivets) {
  for (const float sx : {-1.0f, 1.0f}) {
    // The line follows the taper at 0.9 of the radius and stops 0.3 and 0.5 short of the boom's
    // ends, away from the hull joint and the fin.
    UnitModels::_d_boltline(b, {sx * r_root * 0.9f, root.y + 0.1f, root.z - 0.3f},
                            {sx * r_end * 0.9f, end.y + 0.06f, end.z + 0.5f}, rivets, 0.03f, P.dk);
    // The panel sits a quarter of the way down the boom, with position and radius interpolated
    // alike. A boom from z = -1.85 to -8.5 with radii 0.42 and 0.2 gives z = -3.51 and r = 0.365.
    const V panel = root + (end - root) * 0.25f;
    const float r = r_root + (r_end - r_root) * 0.25f;
    b.box({sx * r * 0.97f, panel.y - 0.08f, panel.z}, {0.02f, 0.26f, 1.2f}, P.dk);
    UnitModels::_d_boltline(b, {sx * r * 1.0f, panel.y + 0.08f, panel.z + 0.5f}, {sx * r * 1.0f, panel.y + 0.08f, panel.z - 0.5f},
                            6, 0.03f, P.metal);
  }
}

}  // namespace

// ---- AH-64 style attack helicopter.

void UnitModels::_apache(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  // Outline points are (z, y) pairs of the side view, stretched along x between the two limits
  // that follow. The list runs from the nose along the belly to the tail and back over the roof.
  b.prism_x({{6.0f, 1.5f}, {5.5f, 1.1f}, {4.0f, 1.02f}, {-0.8f, 1.02f}, {-1.9f, 1.55f}, {-1.9f, 2.3f}, {2.6f, 2.35f},
             {5.3f, 1.95f}},
            -0.62f, 0.62f, P.base);
  b.prism_x({{-1.6f, 2.3f}, {-1.6f, 2.7f}, {-1.0f, 2.82f}, {-0.15f, 2.82f}, {0.1f, 2.3f}}, -0.5f, 0.5f, P.base);
  // Tandem glazing: the gunner low in front, the pilot higher behind.
  b.prism_x({{5.35f, 1.98f}, {4.45f, 2.42f}, {4.05f, 2.44f}, {4.05f, 2.2f}}, -0.46f, 0.46f, P.glass);
  b.prism_x({{4.3f, 2.32f}, {3.95f, 2.66f}, {3.05f, 2.68f}, {3.05f, 2.32f}}, -0.46f, 0.46f, P.glass);
  b.box({0.0f, 2.44f, 4.1f}, {0.96f, 0.06f, 0.08f}, P.dk);
  b.box({0.0f, 2.69f, 3.2f}, {0.96f, 0.06f, 0.08f}, P.dk);
  nacelles(b, P, 0.86f, 2.5f, 1.4f, -1.1f, 0.34f);
  // These boxes fill the shoulder between hull and nacelle. They cover x from 0.45 to 0.79, while
  // the hull ends at 0.62 and the nacelle begins at 0.52.
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.62f, 2.36f, 0.15f}, {0.34f, 0.22f, 1.8f}, P.base);
  stub_wings(b, P, 1.32f, 1.84f, 0.3f, 1.7f, 1.34f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 2.2f, 1.84f, 0.8f}, {0.1f, 0.08f, 0.16f}, P.light);
  b.box({0.0f, 0.9f, 4.55f}, {0.36f, 0.28f, 0.4f}, P.dk);
  b.cyl({0.0f, 0.86f, 4.7f}, {0.0f, 0.86f, 5.65f}, 0.045f, 0.04f, 8, P.gun);
  b.sphere({0.0f, 1.45f, 5.95f}, {0.36f, 0.42f, 0.44f}, P.dk);
  b.box({0.0f, 1.5f, 6.38f}, {0.28f, 0.2f, 0.04f}, P.glass);
  b.box({0.0f, 1.86f, 5.62f}, {0.22f, 0.16f, 0.24f}, P.dk);
  // The boom starts 0.05 inside the hull, whose rear face is at z = -1.9, so no gap opens between
  // them. _det_apache repeats both end points and both radii for its rivets.
  b.cyl({0.0f, 2.0f, -1.85f}, {0.0f, 2.4f, -8.5f}, 0.42f, 0.2f, 10, P.base);
  b.prism_x({{-7.0f, 2.35f}, {-7.3f, 1.3f}, {-7.9f, 1.3f}, {-8.5f, 2.3f}, {-8.55f, 4.15f}, {-8.05f, 4.15f}}, -0.07f, 0.07f, P.base);
  // The tailplane is a single panel from -x to +x through the fin, so it needs no mirrored half.
  b.wing(2.42f, -1.15f, 1.15f, -7.75f, -8.35f, -7.75f, -8.35f, 0.08f, P.base);
  heli_gear(b, P, 1.255f, 0.34f, 1.05f, 1.02f, {0.0f, 0.0f, -7.6f}, 0.24f, 1.3f);
  _add(content, b, "body");

  main_rotor(root, content, P, {0.0f, 2.95f, 0.25f}, 0.65f, 0.3f, 4, 7.1f, 0.46f, 16.0);
  // The negative x puts this rotor on the -x side of the fin, which is why the detail function
  // passes -1 as the side of the hub fairing.
  tail_rotor(root, content, P, {-0.36f, 3.35f, -8.2f}, 2.5f, 0.18f, 0.0f, 34.0);
}

void UnitModels::_det_apache(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  // x is 0.01 more than the hull's half-width, which keeps the rivets on the surface instead of
  // inside it.
  side_rivets(b, P, 0.63f, 1.3f, 2.1f, 4.8f, -1.6f, 16, 14);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 0.63f, 1.72f, 1.0f}, {0.02f, 0.46f, 1.2f}, P.dk);
    b.box({sx * 0.63f, 1.72f, -0.9f}, {0.02f, 0.4f, 0.8f}, P.dk);
    b.box({sx * 0.67f, 1.35f, 3.6f}, {0.1f, 0.03f, 0.12f}, P.metal);
    b.box({sx * 0.67f, 1.75f, 2.9f}, {0.1f, 0.03f, 0.12f}, P.metal);
    _d_bar(b, {sx * 0.4f, 1.85f, 5.5f}, {sx * 0.4f, 1.85f, 6.35f}, 0.03f, P.metal);
    b.box({sx * 0.12f, 1.5f, 6.37f}, {0.1f, 0.13f, 0.04f}, P.glass);
  }
  stub_tips(b, P, 2.18f, 1.84f, 0.3f, 1.34f, 0.95f, 1.8f);
  nacelle_detail(b, P, 0.86f, 2.5f, 1.4f, -1.1f, 0.34f);
  gear_detail(b, P, 1.255f, 0.34f, 1.05f, 1.02f);
  canopy_frame(b, P, 0.46f, {{5.0f, 2.18f}, {4.35f, 2.46f}, {3.6f, 2.7f}}, 2.34f, 5.3f, 3.05f);
  b.box({0.0f, 2.7f, 3.8f}, {0.05f, 0.04f, 1.5f}, P.dk);
  _d_bar(b, {0.0f, 2.82f, -1.2f}, {0.0f, 3.25f, -1.5f}, 0.03f, P.metal);
  b.cyl({0.0f, 1.45f, 5.93f}, {0.0f, 1.45f, 5.99f}, 0.4f, 0.4f, 14, P.metal);
  b.box({0.0f, 1.08f, 4.55f}, {0.44f, 0.14f, 0.5f}, P.dk);
  boom_detail(b, P, {0.0f, 2.0f, -1.85f}, {0.0f, 2.4f, -8.5f}, 0.42f, 0.2f, 12);
  // This block joins the fin to the tail rotor. It spans x from -0.25 to -0.03, so it enters the
  // fin at -0.07 and meets the inner end of the hub at -0.24.
  b.box({-0.14f, 3.35f, -8.2f}, {0.22f, 0.3f, 0.4f}, P.dk);
  // The bolts lie at 2.47, just over the tailplane's top at 2.42 + 0.04, and midway between its
  // leading and trailing edges.
  _d_boltline(b, {-1.0f, 2.47f, -8.05f}, {1.0f, 2.47f, -8.05f}, 7, 0.03f, P.dk);
  b.box({0.0f, 2.95f, -0.25f}, {0.46f, 0.36f, 0.5f}, P.dk);
  _add(content, b, "detail_hull");
  // The blade count and radius are the ones given to main_rotor; if they differed, the hub detail
  // would not match the blades.
  if (Node3D* main = part_named(content, "rotor_main")) _det_rotor_hub(*main, P, 0.3f, 4, 7.1f);
  tail_hub_detail(part_named(content, "rotor_tail"), P, -1.0f);
}

// ---- UH-60 style utility helicopter.

void UnitModels::_blackhawk(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{5.55f, 1.7f}, {5.3f, 1.25f}, {4.4f, 1.12f}, {-1.8f, 1.12f}, {-2.7f, 1.7f}, {-2.7f, 2.9f}, {-1.5f, 3.02f},
             {3.55f, 3.02f}, {4.05f, 2.08f}, {5.2f, 1.98f}},
            -0.94f, 0.94f, P.base);
  // The roof box spans y from 3.02 to 3.25 and so stands exactly on the flat hull top at 3.02.
  b.box({0.0f, 3.135f, -0.6f}, {1.5f, 0.23f, 3.0f}, P.base);
  b.sphere({0.0f, 1.62f, 5.3f}, {0.86f, 0.42f, 0.42f}, P.base);
  // The windscreen leans back by 0.46 rad, close to the slope of the hull edge behind it: from
  // (3.55, 3.02) to (4.05, 2.08) that edge leans by about 0.49 rad.
  b.box({0.0f, 2.57f, 3.83f}, {1.5f, 0.98f, 0.04f}, P.glass, {-0.46f, 0.0f, 0.0f});
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 0.95f, 2.5f, 3.3f}, {0.04f, 0.52f, 0.8f}, P.glass);
    b.box({sx * 0.955f, 2.0f, 1.25f}, {0.03f, 1.3f, 1.7f}, P.dk);
    // The windows reach x = 0.985 and the door panel 0.97, so glass in front of the door stays
    // visible.
    for (const float z : {2.55f, 1.45f, 0.2f}) b.box({sx * 0.965f, 2.52f, z}, {0.04f, 0.4f, 0.5f}, P.glass);
    b.box({sx * 0.955f, 1.55f, 1.2f}, {0.03f, 0.08f, 7.2f}, P.lt);
    b.cyl({sx * 0.52f, 3.36f, 0.95f}, {sx * 0.52f, 3.36f, 0.35f}, 0.24f, 0.22f, 10, P.dk);
    b.cyl({sx * 0.52f, 3.36f, 0.97f}, {sx * 0.52f, 3.36f, 1.0f}, 0.17f, 0.17f, 10, P.dark);
    b.cyl({sx * 0.52f, 3.36f, -2.0f}, {sx * 0.66f, 3.42f, -2.4f}, 0.2f, 0.2f, 10, P.dark);
  }
  stub_wings(b, P, 1.05f, 2.85f, 0.4f, 0.9f, 0.55f);
  for (const float sx : {-1.0f, 1.0f}) _d_cable(b, {sx * 1.3f, 2.8f, 0.4f}, {sx * 0.94f, 2.0f, 0.4f}, 0.04f, P.metal);
  b.cyl({0.6f, 2.15f, 4.2f}, {0.6f, 2.15f, 5.1f}, 0.05f, 0.04f, 8, P.metal);
  b.cyl({0.0f, 2.4f, -2.6f}, {0.0f, 2.95f, -8.0f}, 0.55f, 0.24f, 10, P.base);
  b.prism_x({{-7.0f, 2.85f}, {-7.4f, 1.5f}, {-8.0f, 1.5f}, {-8.4f, 2.6f}, {-8.7f, 4.5f}, {-8.2f, 4.5f}}, -0.08f, 0.08f, P.base);
  b.wing(2.9f, -1.5f, 1.5f, -7.35f, -8.05f, -7.35f, -8.05f, 0.08f, P.base);
  heli_gear(b, P, 1.2f, 0.36f, 1.05f, 1.12f, {0.0f, 0.0f, -7.7f}, 0.26f, 1.5f);
  _add(content, b, "body");

  // The roof box is high enough for a mast of only 0.1: it ends at y = 3.22, inside the box, whose
  // top is at 3.25.
  main_rotor(root, content, P, {0.0f, 3.32f, 0.1f}, 0.1f, 0.34f, 4, 8.1f, 0.52f, 14.0);
  tail_rotor(root, content, P, {0.4f, 3.5f, -8.3f}, 2.8f, 0.24f, 0.0f, 30.0);
}

void UnitModels::_det_blackhawk(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  side_rivets(b, P, 0.95f, 1.3f, 2.85f, 4.6f, -2.5f, 16, 14);
  for (const float sx : {-1.0f, 1.0f}) {
    // The strips mark the two edges of the door panel, which is 1.7 long around z = 1.25 and so
    // ends at 0.4 and 2.1.
    for (const float z : {2.1f, 0.4f}) b.box({sx * 0.97f, 2.0f, z}, {0.04f, 1.3f, 0.06f}, P.metal);
    b.box({sx * 0.97f, 2.68f, 1.25f}, {0.04f, 0.05f, 2.6f}, P.metal);
    b.box({sx * 0.99f, 1.3f, 3.0f}, {0.1f, 0.03f, 0.14f}, P.metal);
    b.cyl({sx * 0.52f, 3.36f, 0.92f}, {sx * 0.52f, 3.36f, 1.02f}, 0.25f, 0.25f, 10, P.metal);
    b.box({sx * 0.7f, 3.45f, -2.3f}, {0.1f, 0.3f, 0.4f}, P.dk, {0.0f, 0.3f * sx, 0.0f});
    b.box({sx * 0.42f, 2.62f, -5.0f}, {0.03f, 0.04f, 4.4f}, P.metal);
    b.box({sx * 0.74f, 2.58f, 3.9f}, {0.05f, 1.0f, 0.05f}, P.dk, {-0.46f, 0.0f, 0.0f});
    _d_bar(b, {sx * 0.35f, 1.75f, 5.6f}, {sx * 0.35f, 1.75f, 6.2f}, 0.03f, P.metal);
    b.box({sx * 0.3f, 2.25f, 4.13f}, {0.02f, 0.4f, 0.03f}, P.dark, {-0.46f, 0.0f, 0.3f * sx});
  }
  gear_detail(b, P, 1.2f, 0.36f, 1.05f, 1.12f);
  // The centre post has the windscreen's tilt and lies 0.03 ahead of it; a new glass angle has to
  // be copied here and to the side posts above.
  b.box({0.0f, 2.57f, 3.86f}, {0.05f, 1.0f, 0.05f}, P.dk, {-0.46f, 0.0f, 0.0f});
  b.box({0.0f, 2.12f, 4.06f}, {1.5f, 0.06f, 0.06f}, P.dk);
  b.cyl({0.0f, 1.62f, 5.62f}, {0.0f, 1.62f, 5.68f}, 0.3f, 0.3f, 12, P.metal);
  _d_bar(b, {0.0f, 3.02f, 2.5f}, {0.0f, 3.45f, 2.2f}, 0.03f, P.metal);
  _d_bar(b, {0.6f, 2.0f, 4.3f}, {0.6f, 2.0f, 4.9f}, 0.025f, P.metal);
  b.box({0.6f, 1.96f, 4.2f}, {0.12f, 0.1f, 0.16f}, P.dk);
  b.box({0.0f, 1.3f, 4.8f}, {0.3f, 0.16f, 0.3f}, P.dk);
  b.box({0.0f, 2.5f, -4.0f}, {0.3f, 0.16f, 0.3f}, P.dk);
  // The axle height is the tail wheel's radius from the build function, since that wheel rests on
  // the ground.
  b.cyl({-0.1f, 0.26f, -7.7f}, {0.1f, 0.26f, -7.7f}, 0.04f, 0.04f, 6, P.metal);
  _d_cable(b, {0.0f, 0.3f, -7.7f}, {0.0f, 1.5f, -7.3f}, 0.035f, P.metal);
  b.box({0.0f, 3.255f, -0.6f}, {1.2f, 0.02f, 2.4f}, P.lt);
  b.box({0.0f, 3.45f, -1.6f}, {0.04f, 0.4f, 0.6f}, P.dk);
  b.box({0.0f, 3.32f, -2.3f}, {0.5f, 0.16f, 0.4f}, P.dk);
  _add(content, b, "detail_hull");
  if (Node3D* main = part_named(content, "rotor_main")) _det_rotor_hub(*main, P, 0.32f, 4, 8.1f);
  tail_hub_detail(part_named(content, "rotor_tail"), P, 1.0f);
}

// ---- Mi-28 style attack helicopter with a five-blade rotor.

void UnitModels::_mi28(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{5.9f, 1.45f}, {5.4f, 1.08f}, {3.9f, 1.0f}, {-0.7f, 1.0f}, {-1.75f, 1.5f}, {-1.75f, 2.25f}, {2.5f, 2.3f},
             {5.2f, 1.9f}},
            -0.58f, 0.58f, P.base);
  b.prism_x({{-1.5f, 2.25f}, {-1.5f, 2.62f}, {-0.95f, 2.78f}, {-0.1f, 2.78f}, {0.15f, 2.25f}}, -0.48f, 0.48f, P.base);
  b.prism_x({{5.3f, 1.9f}, {4.45f, 2.36f}, {4.0f, 2.38f}, {4.0f, 2.15f}}, -0.45f, 0.45f, P.glass);
  b.prism_x({{4.2f, 2.28f}, {3.95f, 2.6f}, {3.05f, 2.62f}, {3.05f, 2.28f}}, -0.45f, 0.45f, P.glass);
  nacelles(b, P, 0.84f, 2.45f, 1.35f, -1.05f, 0.33f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.6f, 2.3f, 0.15f}, {0.32f, 0.2f, 1.8f}, P.base);
  stub_wings(b, P, 1.28f, 1.8f, 0.3f, 1.62f, 1.3f);
  b.box({0.0f, 0.9f, 4.3f}, {0.36f, 0.3f, 0.4f}, P.dk);
  b.cyl({0.0f, 0.84f, 4.45f}, {0.0f, 0.84f, 5.3f}, 0.05f, 0.045f, 8, P.gun);
  b.sphere({0.0f, 1.42f, 5.85f}, {0.34f, 0.38f, 0.38f}, P.dk);
  b.cyl({0.0f, 1.45f, 6.2f}, {0.0f, 1.45f, 6.25f}, 0.14f, 0.14f, 12, P.glass);
  b.cyl({0.0f, 1.95f, -1.7f}, {0.0f, 2.3f, -8.3f}, 0.4f, 0.2f, 10, P.base);
  b.prism_x({{-6.9f, 2.25f}, {-7.15f, 1.2f}, {-7.75f, 1.2f}, {-8.3f, 2.2f}, {-8.35f, 4.05f}, {-7.85f, 4.05f}}, -0.07f, 0.07f, P.base);
  b.wing(2.35f, -1.1f, 1.1f, -7.5f, -8.1f, -7.5f, -8.1f, 0.08f, P.base);
  heli_gear(b, P, 1.1f, 0.32f, 1.0f, 1.0f, {0.0f, 0.0f, -7.45f}, 0.23f, 1.2f);
  _add(content, b, "body");

  // Five blades are an odd count, so main_rotor places single blades here and not crossed bars.
  main_rotor(root, content, P, {0.0f, 2.92f, 0.22f}, 0.67f, 0.32f, 5, 6.8f, 0.46f, 16.0);
  // Starting at 45 degrees makes the four blades stand as an X, where a start of 0 gives an
  // upright cross.
  tail_rotor(root, content, P, {-0.34f, 3.3f, -8.1f}, 2.5f, 0.2f, PI / 4.0f, 34.0);
}

void UnitModels::_det_mi28(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  side_rivets(b, P, 0.59f, 1.28f, 2.05f, 4.6f, -1.5f, 14, 12);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 0.59f, 1.68f, 0.9f}, {0.02f, 0.44f, 1.1f}, P.dk);
    b.box({sx * 0.63f, 1.3f, 3.5f}, {0.1f, 0.03f, 0.12f}, P.metal);
    // The strip lies along the leading edge of the stub wing, at 0.3 + 1.3 / 2 = 0.95.
    b.box({sx * 1.28f, 1.82f, 0.96f}, {1.6f, 0.04f, 0.05f}, P.metal);
  }
  stub_tips(b, P, 2.1f, 1.8f, 0.3f, 1.3f, 0.95f, 1.75f);
  nacelle_detail(b, P, 0.84f, 2.45f, 1.35f, -1.05f, 0.33f);
  gear_detail(b, P, 1.1f, 0.32f, 1.0f, 1.0f);
  canopy_frame(b, P, 0.45f, {{4.95f, 2.1f}, {4.3f, 2.42f}, {3.55f, 2.65f}}, 2.28f, 5.25f, 3.05f);
  _d_bar(b, {0.0f, 2.78f, -1.0f}, {0.0f, 3.2f, -1.3f}, 0.03f, P.metal);
  _d_bar(b, {0.0f, 0.98f, 3.2f}, {0.0f, 0.7f, 3.0f}, 0.03f, P.metal);
  b.cyl({0.0f, 1.42f, 5.83f}, {0.0f, 1.42f, 5.89f}, 0.38f, 0.38f, 14, P.metal);
  b.box({0.0f, 1.45f, 6.22f}, {0.1f, 0.1f, 0.03f}, P.glass);
  b.box({0.0f, 1.08f, 4.3f}, {0.44f, 0.14f, 0.5f}, P.dk);
  boom_detail(b, P, {0.0f, 1.95f, -1.7f}, {0.0f, 2.3f, -8.3f}, 0.4f, 0.2f, 10);
  b.box({-0.14f, 3.3f, -8.1f}, {0.2f, 0.3f, 0.4f}, P.dk);
  _d_boltline(b, {-0.95f, 2.4f, -7.8f}, {0.95f, 2.4f, -7.8f}, 7, 0.03f, P.dk);
  b.box({0.0f, 2.95f, -0.9f}, {0.04f, 0.3f, 0.6f}, P.dk);
  b.box({0.0f, 2.92f, -0.25f}, {0.46f, 0.34f, 0.5f}, P.dk);
  _add(content, b, "detail_hull");
  if (Node3D* main = part_named(content, "rotor_main")) _det_rotor_hub(*main, P, 0.3f, 5, 6.8f);
  tail_hub_detail(part_named(content, "rotor_tail"), P, -1.0f);
}

// ---- Ka-52 style attack helicopter with two coaxial rotors.

void UnitModels::_ka52(UnitModel& root, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{5.85f, 1.5f}, {5.3f, 1.12f}, {3.6f, 1.05f}, {-0.4f, 1.05f}, {-1.35f, 1.5f}, {-1.35f, 2.3f}, {2.2f, 2.4f},
             {5.0f, 2.0f}},
            -0.66f, 0.66f, P.base);
  b.prism_x({{-1.2f, 2.3f}, {-1.2f, 2.6f}, {-0.6f, 2.8f}, {0.7f, 2.8f}, {1.0f, 2.38f}}, -0.52f, 0.52f, P.base);
  b.prism_x({{5.3f, 1.98f}, {4.3f, 2.62f}, {3.3f, 2.7f}, {2.8f, 2.36f}}, -0.58f, 0.58f, P.glass);
  // The heights are the glass outline's own corners at these two z values, 2.62 and 2.70, raised
  // by 0.01 so that the bars lie on the glass.
  for (const float z : {4.3f, 3.3f}) b.box({0.0f, z > 4.0f ? 2.63f : 2.71f, z}, {1.2f, 0.05f, 0.06f}, P.dk);
  nacelles(b, P, 0.88f, 2.5f, 1.2f, -1.15f, 0.34f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.64f, 2.36f, 0.05f}, {0.34f, 0.22f, 1.8f}, P.base);
  // This mast belongs to the hull mesh and does not turn. The coaxial rotors bring only hubs and
  // blades, unlike main_rotor, which puts a mast in the turning part.
  b.cyl({0.0f, 2.8f, 0.15f}, {0.0f, 3.55f, 0.15f}, 0.2f, 0.18f, 10, P.dk);
  stub_wings(b, P, 1.45f, 1.85f, 0.3f, 1.8f, 1.34f);
  b.box({0.45f, 0.96f, 2.6f}, {0.3f, 0.26f, 0.9f}, P.dk);
  b.cyl({0.45f, 0.92f, 3.05f}, {0.45f, 0.92f, 3.8f}, 0.05f, 0.045f, 8, P.gun);
  b.sphere({0.0f, 1.45f, 5.8f}, {0.34f, 0.38f, 0.38f}, P.dk);
  b.cyl({0.0f, 2.0f, -1.3f}, {0.0f, 2.3f, -7.6f}, 0.42f, 0.22f, 10, P.base);
  b.wing(2.35f, -1.8f, 1.8f, -6.9f, -7.7f, -7.0f, -7.7f, 0.08f, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    // The negative angle leans the fin's top backward, toward -z.
    standing_slab(b, {sx * 0.85f, 2.35f, -7.35f}, {0.08f, 1.75f, 0.9f}, {-0.2f, 0.0f, 0.0f}, P.base);
    standing_slab(b, {sx * 1.42f, 2.2f, -7.35f}, {0.06f, 0.55f, 0.5f}, {-0.2f, 0.0f, 0.0f}, P.base);
    b.box({sx * 0.85f, 2.12f, -7.4f}, {0.06f, 0.4f, 0.5f}, P.base);
  }
  heli_gear(b, P, 1.0f, 0.32f, 1.75f, 1.05f, {-0.25f, 0.0f, -7.3f}, 0.23f, 2.05f);
  _add(content, b, "body");

  // Builds one rotor of the pair as its own node, so that each can turn separately. The captures
  // are references to this function's locals, so the lambda must not be kept beyond it.
  const auto coaxial = [&](const char* name, float y, float speed, float turn) {
    Node3D* rotor = part_node(content, name, {0.0f, y, 0.15f});
    MB set;
    set.cyl({0.0f, -0.07f, 0.0f}, {0.0f, 0.07f, 0.0f}, 0.3f, 0.3f, 12, P.dk);
    for (int k = 0; k < 3; ++k) mb_blade(set, 6.4f, 0.5f, P.dark, P.lt, turn + 2.0f * PI * static_cast<float>(k) / 3.0f);
    _add(*rotor, set, "blades");
    _add_spin(root, *rotor, UP, speed, true);
  };
  coaxial("rotor_top", 3.7f, 15.0, 0.0f);
  // The negative speed turns this rotor against the upper one. Its start of 60 degrees puts its
  // blades at 60, 180 and 300, midway between the upper ones at 0, 120 and 240.
  coaxial("rotor_low", 3.32f, -15.0, PI / 3.0f);
}

void UnitModels::_det_ka52(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  side_rivets(b, P, 0.67f, 1.3f, 2.1f, 4.6f, -1.2f, 14, 12);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 0.67f, 1.72f, 1.0f}, {0.02f, 0.46f, 1.3f}, P.dk);
    b.box({sx * 0.71f, 1.4f, 3.3f}, {0.1f, 0.03f, 0.12f}, P.metal);
    b.box({sx * 1.45f, 1.87f, 0.98f}, {1.78f, 0.04f, 0.05f}, P.metal);
    // The strip shares the fin's foot point and tilt but is thicker, 0.1 against 0.08, so it shows
    // as a line on both faces.
    standing_slab(b, {sx * 0.85f, 2.35f, -7.35f}, {0.1f, 1.77f, 0.06f}, {-0.2f, 0.0f, 0.0f}, P.metal);
    b.box({sx * 1.82f, 2.35f, -7.3f}, {0.06f, 0.08f, 0.1f}, P.light);
    b.box({sx * 0.2f, 1.5f, 6.14f}, {0.1f, 0.12f, 0.04f}, P.glass);
  }
  stub_tips(b, P, 2.35f, 1.85f, 0.3f, 1.34f, 1.05f, 1.95f);
  nacelle_detail(b, P, 0.88f, 2.5f, 1.2f, -1.15f, 0.34f);
  gear_detail(b, P, 1.0f, 0.32f, 1.75f, 1.05f);
  boom_detail(b, P, {0.0f, 2.0f, -1.3f}, {0.0f, 2.3f, -7.6f}, 0.42f, 0.22f, 10);
  canopy_frame(b, P, 0.58f, {{4.8f, 2.34f}, {3.8f, 2.7f}, {3.0f, 2.55f}}, 2.36f, 5.2f, 2.8f);
  _d_bar(b, {0.0f, 2.8f, -0.8f}, {0.0f, 3.2f, -1.1f}, 0.03f, P.metal);
  _d_bar(b, {0.3f, 2.0f, 5.2f}, {0.3f, 2.0f, 5.9f}, 0.03f, P.metal);
  b.cyl({0.0f, 1.45f, 5.78f}, {0.0f, 1.45f, 5.84f}, 0.38f, 0.38f, 14, P.metal);
  b.box({0.45f, 1.12f, 2.6f}, {0.38f, 0.1f, 1.0f}, P.dk);
  b.cyl({0.0f, 3.76f, 0.15f}, {0.0f, 3.9f, 0.15f}, 0.14f, 0.06f, 10, P.dk);
  _add(content, b, "detail_hull");
  // These names have to match the ones used in _ka52. There is no `rotor_main` or `rotor_tail` on
  // this helicopter.
  for (const char* name : {"rotor_top", "rotor_low"}) {
    if (Node3D* rotor = part_named(content, name)) _det_rotor_hub(*rotor, P, 0.3f, 6, 6.4f);
  }
}

}  // namespace quarn
