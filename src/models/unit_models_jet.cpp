/*
 * Models four jets from primitive solids, nose toward +z and standing on their wheels at y = 0. A
 * build function adds the airframe as `body`, and its `_det_` partner adds rivets, panels, lamps
 * and other trim as `detail_hull`; nothing here moves, so neither uses the root. Wings and
 * tailplanes come from WingPlan constants that both passes read, so trim follows a changed wing
 * wherever it is computed from the plan. Hull, fin and gear sizes are literals repeated in both
 * passes and have to be kept in step by hand.
 */
#include <numbers>
#include <utility>
#include <vector>

#include "models/air_parts.h"
#include "models/unit_models.h"

namespace quarn {

namespace {

using V = glm::vec3;
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// A wing panel and its mirror on the other side.
struct WingPlan {
  // y is the middle of the thickness. The x values are distances from the centre line on one side,
  // and lead and trail are z positions with lead the larger. The constants below fill these fields
  // by position, so their order matters.
  float y, root_x, tip_x, root_lead, root_trail, tip_lead, tip_trail, thickness;

  // Leading and trailing edge at a span station.
  float lead_at(float x) const { return root_lead + (tip_lead - root_lead) * (x - root_x) / (tip_x - root_x); }
  // Linear between root and tip, and not clamped: an x outside the panel extrapolates. root_x and
  // tip_x have to differ because of the division. For the A-10 wing at x = 3 this gives -1.9 + 0.5
  // * 2.28 / 7.88, about -1.76.
  float trail_at(float x) const { return root_trail + (tip_trail - root_trail) * (x - root_x) / (tip_x - root_x); }
  void draw(MB& b, const glm::vec4& colour) const {
    for (const float sx : {-1.0f, 1.0f}) {
      // Only the x values change sign, so root and tip keep their own edges on both sides.
      b.wing(y, sx * root_x, sx * tip_x, root_lead, root_trail, tip_lead, tip_trail, thickness, colour);
    }
  }
};

// Twin fins standing on (+-x, y, z), tilted about x (positive: tops toward +z) and rolled toward the
// centre line, with light caps.
void twin_fins(MB& b, const Palette& P, float x, float y, float z, float height, float chord, float tilt, float roll) {
  for (const float sx : {-1.0f, 1.0f}) {
    // The roll is multiplied by the side, so the two fins lean as mirror images; the same roll on
    // both would tip them the same way.
    standing_slab(b, {sx * x, y, z}, {0.12f, height, chord}, {tilt, 0.0f, roll * sx}, P.base, P.lt);
  }
}

// Nose and main wheels with struts; the gear is always down.
void jet_gear(MB& b, const Palette& P, float nose_r, float nose_z, float main_r, float main_x, float main_z,
              float belly, float wing_bottom) {
  // Wheel centres lie one radius above the ground, here and for the main wheels, so the tyres
  // touch y = 0.
  gear_wheel(b, {0.0f, nose_r, nose_z}, nose_r, 0.18f, P);
  UnitModels::_d_cable(b, {0.0f, nose_r, nose_z}, {0.0f, belly + 0.05f, nose_z - 0.15f}, 0.05f, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    gear_wheel(b, {sx * main_x, main_r, main_z}, main_r, 0.24f, P);
    UnitModels::_d_cable(b, {sx * main_x, main_r, main_z}, {sx * main_x, wing_bottom + 0.05f, main_z + 0.15f}, 0.06f,
                         P.metal);
    // The door fills the height between the wheel's centre and the wing's underside: 0.36 and 1.39
    // give a centre of 0.875 and a height of 1.03. wing_bottom has to be the plan's y minus half
    // its thickness, as in 1.5 - 0.11 = 1.39.
    b.box({sx * (main_x + 0.2f), (main_r + wing_bottom) / 2.0f, main_z + 0.1f}, {0.03f, wing_bottom - main_r, 0.6f}, P.base);
  }
}

// Built-in stores under the wings: a pylon and a store cylinder at each station, each station further
// back than the one inboard.
void built_in_stores(MB& b, const Palette& P, float wing_bottom, const std::vector<float>& stations, float first_z,
                     float step_back, float r, float length) {
  for (const float sx : {-1.0f, 1.0f}) {
    for (std::size_t i = 0; i < stations.size(); ++i) {
      // With first_z = -0.1 and a step of 0.35, four stations sit at z = -0.1, -0.45, -0.8 and
      // -1.15. An empty station list draws nothing.
      const float z = first_z - step_back * static_cast<float>(i);
      const float x = sx * stations[i];
      b.box({x, wing_bottom - 0.1f, z}, {0.08f, 0.2f, length * 0.6f}, P.dk);
      // The pylon is 0.2 high and hangs from the wing's underside. The store's axis is one radius
      // below the pylon's foot, so the two just touch: under a wing bottom of 1.4, a radius of
      // 0.13 puts the axis at 1.07.
      b.cyl({x, wing_bottom - 0.2f - r, z - length / 2.0f}, {x, wing_bottom - 0.2f - r, z + length / 2.0f}, r, r, 10, P.dk);
    }
  }
}

// The detail every jet shares: rivet lines, sill rails, wing panels and lamps, fin caps and lamps.
struct JetDetail {
  // Both members are references, so the builder and palette have to outlive this object. The
  // methods are const and still add to the builder, because only the reference itself is const.
  MB& b;
  const Palette& P;

  void rivets(float x, float low_y, float high_y, float front, float back, int low_n, int high_n) const {
    for (const float sx : {-1.0f, 1.0f}) {
      UnitModels::_d_boltline(b, {sx * x, low_y, front}, {sx * x, low_y, back}, low_n, 0.035f, P.dk);
      // A high_n of 0 leaves the high line out, and high_y is then ignored. The line starts 1.0
      // further back than the low one.
      if (high_n > 0) UnitModels::_d_boltline(b, {sx * x, high_y, front - 1.0f}, {sx * x, high_y, back}, high_n, 0.035f, P.dk);
    }
  }
  void side_panels(float x, float y, const std::vector<float>& zs, float length) const {
    for (const float sx : {-1.0f, 1.0f}) {
      for (const float z : zs) b.box({sx * x, y, z}, {0.02f, 0.34f, length}, P.dk);
    }
  }
  void sill_rails(float half_width, float y, float front, float back) const {
    for (const float sx : {-1.0f, 1.0f}) {
      b.box({sx * half_width, y, (front + back) / 2.0f}, {0.04f, 0.05f, front - back}, P.metal);
    }
  }
  void hoops(float half_width, const std::vector<glm::vec2>& at) const {
    // As in the helicopter canopies, a hoop is a (z, y) pair and the bar overhangs the glass by
    // 0.02 on each side.
    for (const glm::vec2& hoop : at) b.box({0.0f, hoop.y, hoop.x}, {half_width * 2.0f + 0.04f, 0.05f, 0.06f}, P.dk);
  }
  // Light flap and aileron panels along the trailing edge, with a dark hinge line, chord-wise panel
  // lines and tip lamps: red on the left, white on the right.
  void wing_panels(const WingPlan& w, float flap, float aileron, int panel_lines) const {
    // Panels are 0.02 thick and centred 0.01 above the wing's upper level, so they rest on it. For
    // the A-10 that is 1.5 + 0.11 + 0.01 = 1.62.
    const float top = w.y + w.thickness / 2.0f + 0.01f;
    for (const float sx : {-1.0f, 1.0f}) {
      // The flap begins 0.2 outside the root and the aileron ends 0.3 inside the tip. On the A-10
      // wing, widths of 2.1 and 1.9 cover x from 0.92 to 3.02 and from 6.4 to 8.3; wider values on
      // a short wing would make them overlap.
      const float flap_x = w.root_x + 0.2f + flap / 2.0f;
      const float aileron_x = w.tip_x - 0.3f - aileron / 2.0f;
      for (const auto& [x, width] : {std::pair{flap_x, flap}, std::pair{aileron_x, aileron}}) {
        // The edge is taken at the panel's middle and the panel is not turned, so on a swept
        // trailing edge its ends sit slightly off the edge.
        const float trail = w.trail_at(x);
        b.box({sx * x, top, trail + 0.3f}, {width, 0.02f, 0.55f}, P.lt);
        // The hinge line lies just ahead of the panel, which ends 0.575 in front of the trailing
        // edge.
        b.box({sx * x, top + 0.005f, trail + 0.6f}, {width, 0.02f, 0.03f}, P.dk);
      }
      for (int k = 0; k < panel_lines; ++k) {
        // Dividing by the count plus one spaces the lines evenly and keeps them off root and tip:
        // three lines on a wing from 0.9 to 5.9 fall at x = 2.15, 3.4 and 4.65.
        const float x = w.root_x + (w.tip_x - w.root_x) * (static_cast<float>(k) + 1.0f) / (static_cast<float>(panel_lines) + 1.0f);
        const float lead = w.lead_at(x);
        const float trail = w.trail_at(x);
        // Each line covers 80 percent of the chord at its own station, so it shortens with the
        // wing's taper.
        b.box({sx * x, top, (lead + trail) / 2.0f}, {0.03f, 0.02f, (lead - trail) * 0.8f}, P.dk);
      }
      b.box({sx * (w.tip_x + 0.05f), w.y, w.lead_at(w.tip_x) - 0.2f}, {0.1f, 0.08f, 0.14f}, sx < 0.0f ? P.red : P.light);
    }
  }
  // Takes the same foot point, size and angles as twin_fins; with other values the strip and lamp
  // would drift off the fin.
  void fin_details(float x, float y, float z, float height, float chord, float tilt, float roll) const {
    for (const float sx : {-1.0f, 1.0f}) {
      const V rotation(tilt, 0.0f, roll * sx);
      standing_slab(b, {sx * x, y, z - chord / 2.0f + 0.1f}, {0.14f, height * 0.8f, 0.03f}, rotation, P.dk);
      // The lamp's place is measured along the tilted fin, 0.15 below its top, and the lamp gets
      // the fin's rotation too, so it stays attached when the angles change.
      b.box(up_the_slab({sx * x, y, z - chord / 2.0f + 0.06f}, height - 0.15f, rotation), {0.16f, 0.1f, 0.1f}, P.light,
            rotation);
    }
  }
  void tailplane_hinges(const WingPlan& w) const {
    for (const float sx : {-1.0f, 1.0f}) {
      const float x = (w.root_x + w.tip_x) / 2.0f;
      // The line is straight across the span, 0.2 ahead of the trailing edge at mid-span, and does
      // not follow the sweep.
      b.box({sx * x, w.y + w.thickness / 2.0f + 0.01f, w.trail_at(x) + 0.2f}, {w.tip_x - w.root_x, 0.02f, 0.03f}, P.dk);
    }
  }
  void pitots(float x, float y, float from, float to) const {
    for (const float sx : {-1.0f, 1.0f}) UnitModels::_d_bar(b, {sx * x, y, from}, {sx * x, y, to}, 0.03f, P.metal);
  }
  // A metal lip around an intake or nozzle and a dark disc inside it.
  void ring(const V& at, float r, float depth) const {
    // `at` is the rear end of the ring; depth extends it toward +z, for nozzles as well as for
    // intakes.
    b.cyl(at, at + V(0.0f, 0.0f, depth), r, r, 14, P.metal);
    b.cyl(at + V(0.0f, 0.0f, depth * 0.5f), at + V(0.0f, 0.0f, depth * 0.6f), r * 0.85f, r * 0.85f, 14, P.dark);
  }
};

const WingPlan A10_WING{1.5f, 0.72f, 8.6f, 1.9f, -1.9f, 1.4f, -1.4f, 0.22f};
const WingPlan A10_TAIL{2.0f, 0.5f, 2.65f, -1.9f, -3.1f, -2.2f, -3.0f, 0.12f};
const WingPlan F35_WING{1.48f, 0.86f, 5.45f, 1.2f, -3.05f, -2.2f, -3.1f, 0.2f};
const WingPlan F35_TAIL{1.42f, 1.6f, 3.2f, -5.3f, -6.9f, -6.4f, -7.0f, 0.1f};
const WingPlan SU25_WING{1.5f, 0.66f, 7.0f, 1.5f, -2.1f, 0.9f, -1.85f, 0.2f};
const WingPlan SU25_TAIL{1.9f, 0.4f, 2.5f, -2.6f, -3.8f, -3.2f, -3.9f, 0.1f};
const WingPlan SU34_WING{1.62f, 0.9f, 5.9f, 1.6f, -3.3f, -2.0f, -3.1f, 0.2f};
const WingPlan SU34_TAIL{1.78f, 0.7f, 3.5f, -3.6f, -5.3f, -4.9f, -5.6f, 0.1f};

}  // namespace

// ---- A-10 style attack aircraft.

void UnitModels::_a10(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{7.9f, 1.5f}, {7.5f, 1.05f}, {6.0f, 0.92f}, {-1.0f, 0.95f}, {-2.1f, 1.45f}, {-2.1f, 1.85f}, {0.0f, 2.02f},
             {4.2f, 2.02f}, {6.3f, 1.85f}, {7.6f, 1.7f}},
            -0.78f, 0.78f, P.base);
  b.cyl({0.0f, 1.35f, 7.9f}, {0.0f, 1.35f, 8.45f}, 0.3f, 0.28f, 12, P.metal);
  b.cyl({0.0f, 1.35f, 8.45f}, {0.0f, 1.35f, 8.5f}, 0.16f, 0.16f, 12, P.dark);
  b.prism_x({{6.6f, 1.95f}, {5.9f, 2.45f}, {4.8f, 2.5f}, {4.5f, 2.0f}}, -0.525f, 0.525f, P.glass);
  A10_WING.draw(b, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    // The wingtip pod touches the wing's end: 8.76 minus its radius of 0.16 is the plan's tip_x of
    // 8.6.
    b.cyl({sx * 8.76f, 1.5f, 1.2f}, {sx * 8.76f, 1.5f, -1.2f}, 0.16f, 0.14f, 10, P.base);
    b.cyl({sx * 1.5f, 2.28f, 1.6f}, {sx * 1.5f, 2.28f, -1.95f}, 0.66f, 0.62f, 14, P.base);
    b.cyl({sx * 1.5f, 2.28f, 1.6f}, {sx * 1.5f, 2.28f, 1.64f}, 0.54f, 0.54f, 14, P.dark);
    b.cyl({sx * 1.5f, 2.28f, -1.95f}, {sx * 1.5f, 2.28f, -2.55f}, 0.5f, 0.18f, 14, P.dark);
    b.box({sx * 1.08f, 1.95f, -0.2f}, {0.6f, 0.12f, 1.8f}, P.base, {0.0f, 0.0f, -0.45f * sx});
  }
  A10_TAIL.draw(b, P.base);
  // The fins stand at the tailplane's height of 2.0. _det_a10 passes the same seven numbers to
  // fin_details.
  twin_fins(b, P, 1.5f, 2.0f, -2.35f, 2.3f, 1.9f, 0.2f, 0.14f);
  jet_gear(b, P, 0.3f, 3.6f, 0.36f, 1.45f, 0.15f, 0.92f, 1.39f);
  _add(content, b, "body");
}

void UnitModels::_det_a10(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  const JetDetail d{b, P};
  d.rivets(0.79f, 1.25f, 1.75f, 7.0f, -1.8f, 18, 16);
  d.side_panels(0.79f, 1.5f, {5.0f, 2.5f}, 1.4f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.79f, 1.92f, 2.5f}, {0.02f, 0.05f, 8.0f}, P.dk);
  d.sill_rails(0.54f, 2.0f, 6.6f, 4.5f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.8f, 1.3f, 5.3f}, {0.08f, 0.03f, 0.12f}, P.metal);
  d.wing_panels(A10_WING, 2.1f, 1.9f, 6);
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 3; ++k) {
      const float x = 3.0f + 2.0f * static_cast<float>(k);
      // The bars start on the trailing edge at x = 3, 5 and 7, read from the plan, so they stay
      // attached if the wing's shape changes.
      _d_bar(b, {sx * x, 1.5f, A10_WING.trail_at(x)}, {sx * x, 1.5f, A10_WING.trail_at(x) - 0.22f}, 0.02f, P.dk);
    }
    _d_bar(b, {sx * 8.76f, 1.5f, 1.2f}, {sx * 8.76f, 1.5f, 1.7f}, 0.03f, P.metal);
    d.ring({sx * 1.5f, 2.28f, 1.58f}, 0.64f, 0.1f);
    d.ring({sx * 1.5f, 2.28f, -2.0f}, 0.58f, 0.08f);
    for (const float z : {1.0f, 0.0f, -1.0f}) b.box({sx * 1.5f, 2.28f + 0.65f, z}, {0.6f, 0.02f, 0.04f}, P.metal);
  }
  d.fin_details(1.5f, 2.0f, -2.35f, 2.3f, 1.9f, 0.2f, 0.14f);
  d.tailplane_hinges(A10_TAIL);
  for (const float sx : {-1.0f, 1.0f}) {
    _d_cable(b, {sx * 1.45f, 0.36f, 0.15f}, {sx * 1.0f, 1.39f, -0.4f}, 0.03f, P.metal);
    b.cyl({sx * 1.58f, 0.36f, 0.15f}, {sx * 1.62f, 0.36f, 0.15f}, 0.14f, 0.1f, 10, P.metal);
    b.box({sx * 0.2f, 0.7f, 3.6f}, {0.03f, 0.4f, 0.8f}, P.base);
  }
  d.hoops(0.525f, {{5.9f, 2.46f}, {5.0f, 2.52f}});
  b.cyl({0.0f, 1.35f, 8.3f}, {0.0f, 1.35f, 8.55f}, 0.2f, 0.2f, 12, P.metal);
  // Seven barrels on a circle of radius 0.085 around the gun's axis. Neighbouring centres are
  // about 0.074 apart, more than the barrel diameter of 0.06, so the barrels stay separate.
  for (int k = 0; k < 7; ++k) {
    const float a = TAU * static_cast<float>(k) / 7.0f;
    const V at(0.085f * std::cos(a), 1.35f + 0.085f * std::sin(a), 0.0f);
    b.cyl(at + V(0.0f, 0.0f, 8.4f), at + V(0.0f, 0.0f, 8.8f), 0.03f, 0.03f, 6, P.gun);
  }
  d.pitots(0.3f, 1.7f, 7.6f, 8.2f);
  b.box({0.0f, 2.18f, 1.0f}, {0.04f, 0.3f, 0.6f}, P.dk);
  b.box({0.0f, 0.86f, 2.0f}, {0.5f, 0.12f, 0.9f}, P.dk);
  _add(content, b, "detail_hull");
}

// ---- F-35 style stealth fighter.

void UnitModels::_f35(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{7.3f, 1.45f}, {6.3f, 1.05f}, {4.0f, 0.92f}, {-5.5f, 0.95f}, {-7.0f, 1.25f}, {-7.0f, 1.75f}, {-4.5f, 2.05f},
             {1.0f, 2.12f}, {4.5f, 1.95f}, {6.6f, 1.62f}},
            -0.82f, 0.82f, P.base);
  b.cyl({0.0f, 1.42f, 7.25f}, {0.0f, 1.38f, 7.95f}, 0.38f, 0.04f, 12, P.dark);
  b.prism_x({{5.9f, 1.95f}, {5.0f, 2.5f}, {4.2f, 2.5f}, {3.7f, 2.08f}}, -0.46f, 0.46f, P.glass);
  F35_WING.draw(b, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    // The rail's inner face is at 5.45, the wing's tip_x, so it closes the wing's end.
    b.box({sx * 5.5f, 1.48f, -2.65f}, {0.1f, 0.1f, 1.4f}, P.base);
    b.box({sx * 0.95f, 1.55f, 3.0f}, {0.5f, 0.7f, 1.9f}, P.base, {0.0f, 0.12f * sx, 0.0f});
    // The dark face has to follow the intake box, which is turned by 0.12 rad. Its front is half a
    // length, 0.95, ahead of the centre, which moves it sideways by about 0.95 * 0.12 to x = 1.06
    // and forward to z = 3.95.
    b.box({sx * (0.95f + 0.95f * 0.12f), 1.55f, 3.95f}, {0.4f, 0.55f, 0.04f}, P.dark, {0.0f, 0.12f * sx, 0.0f});
    // These beams reach out to x = 1.65 and so carry the tailplane roots, which start at 1.6.
    b.box({sx * 1.2f, 1.4f, -5.6f}, {0.9f, 0.35f, 3.0f}, P.base);
  }
  b.cyl({0.0f, 1.5f, -7.0f}, {0.0f, 1.5f, -7.4f}, 0.52f, 0.42f, 14, P.metal);
  b.cyl({0.0f, 1.5f, -7.38f}, {0.0f, 1.5f, -7.42f}, 0.36f, 0.36f, 14, P.light);
  F35_TAIL.draw(b, P.base);
  twin_fins(b, P, 1.25f, 1.55f, -5.3f, 1.75f, 1.55f, 0.22f, 0.36f);
  jet_gear(b, P, 0.28f, 3.1f, 0.36f, 1.3f, -0.6f, 0.92f, 1.38f);
  _add(content, b, "body");
}

void UnitModels::_det_f35(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  const JetDetail d{b, P};
  // The zero count drops the high rivet line on this jet, which makes the 0.0 before it a mere
  // placeholder.
  d.rivets(0.83f, 1.3f, 0.0f, 6.0f, -5.5f, 16, 0);
  d.side_panels(0.83f, 1.6f, {2.0f, -2.0f}, 1.6f);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 0.83f, 1.9f, 0.0f}, {0.02f, 0.04f, 9.0f}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float x : {2.2f, 4.2f}) {
      // The control surfaces are placed by hand here and not through wing_panels, but still read
      // the trailing edge from the plan. The height 1.59 is the wing's upper level of 1.58 plus
      // half a panel.
      const float trail = F35_WING.trail_at(x);
      b.box({sx * x, 1.59f, trail + 0.35f}, {1.2f, 0.02f, 0.6f}, P.lt, {0.0f, -0.1f * sx, 0.0f});
    }
    b.box({sx * 3.0f, 1.59f, -0.8f}, {0.03f, 0.02f, 3.0f}, P.dk, {0.0f, 0.55f * sx, 0.0f});
    b.cyl({sx * 1.06f, 1.55f, 3.93f}, {sx * 1.06f, 1.55f, 3.99f}, 0.34f, 0.34f, 4, P.metal);
    b.sphere({sx * 0.83f, 1.55f, 3.8f}, {0.16f, 0.26f, 0.4f}, P.base);
    b.box({sx * 5.5f, 1.48f, -1.9f}, {0.12f, 0.1f, 0.14f}, sx < 0.0f ? P.red : P.light);
  }
  d.fin_details(1.25f, 1.55f, -5.3f, 1.75f, 1.55f, 0.22f, 0.36f);
  d.tailplane_hinges(F35_TAIL);
  for (const float sx : {-1.0f, 1.0f}) {
    _d_cable(b, {sx * 1.3f, 0.36f, -0.6f}, {sx * 0.9f, 1.38f, -1.0f}, 0.03f, P.metal);
    b.box({sx * 0.2f, 0.7f, 3.1f}, {0.03f, 0.36f, 0.8f}, P.base);
  }
  const V hub = V3_mirror(1.44f, 0.36f, -0.6f, -1.0f);
  b.cyl(hub, hub + V(-0.04f, 0.0f, 0.0f), 0.14f, 0.1f, 10, P.metal);
  b.cyl({1.44f, 0.36f, -0.6f}, {1.48f, 0.36f, -0.6f}, 0.14f, 0.1f, 10, P.metal);
  d.pitots(0.25f, 1.35f, 6.8f, 7.5f);
  d.hoops(0.46f, {{5.0f, 2.51f}, {4.4f, 2.52f}});
  b.box({0.0f, 0.95f, 5.6f}, {0.36f, 0.2f, 0.6f}, P.dk);
  b.box({0.0f, 0.9f, 5.9f}, {0.2f, 0.1f, 0.04f}, P.glass);
  b.box({0.0f, 2.13f, -1.0f}, {0.08f, 0.02f, 3.0f}, P.light);
  for (const float sx : {-1.0f, 1.0f}) {
    // The two bay doors cover x from 0.05 to 0.67 on each side, and the metal strips below mark
    // their inner edges.
    b.box({sx * 0.36f, 0.93f, -0.6f}, {0.62f, 0.02f, 2.9f}, P.dk);
    b.box({sx * 0.05f, 0.925f, -0.6f}, {0.03f, 0.02f, 2.9f}, P.metal);
  }
  b.box({-0.7f, 2.0f, 1.5f}, {0.2f, 0.16f, 0.9f}, P.base);
  b.cyl({-0.7f, 2.0f, 1.95f}, {-0.7f, 2.0f, 2.0f}, 0.05f, 0.05f, 8, P.dark);
  for (int k = 0; k < 12; ++k) {
    const float a = TAU * static_cast<float>(k) / 12.0f;
    // The petals stand around the nozzle's axis at y = 1.5. The extra quarter turn, 1.5708, lays
    // each one's 0.12 width along the circle; without it the petals would point outward like
    // spokes.
    b.box({0.47f * std::cos(a), 1.5f + 0.47f * std::sin(a), -7.35f}, {0.12f, 0.04f, 0.3f}, P.metal, {0.0f, 0.0f, a + 1.5708f});
  }
  b.cyl({0.0f, 1.5f, -7.2f}, {0.0f, 1.5f, -7.25f}, 0.3f, 0.3f, 12, P.dark);
  _add(content, b, "detail_hull");
}

// ---- Su-25 style attack aircraft.

void UnitModels::_su25(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{5.5f, 1.5f}, {5.0f, 1.05f}, {3.5f, 0.9f}, {-2.5f, 0.95f}, {-3.6f, 1.35f}, {-3.6f, 1.75f}, {-1.5f, 2.02f},
             {2.5f, 2.02f}, {4.2f, 1.8f}, {5.3f, 1.68f}},
            -0.72f, 0.72f, P.base);
  b.cyl({0.0f, 1.48f, 5.5f}, {0.0f, 1.48f, 6.1f}, 0.06f, 0.03f, 8, P.metal);
  b.prism_x({{4.6f, 1.9f}, {3.8f, 2.35f}, {2.9f, 2.38f}, {2.5f, 2.0f}}, -0.45f, 0.45f, P.glass);
  SU25_WING.draw(b, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    b.cyl({sx * 7.12f, 1.5f, 0.55f}, {sx * 7.12f, 1.5f, -1.35f}, 0.13f, 0.11f, 10, P.base);
    b.cyl({sx * 1.25f, 2.05f, 0.8f}, {sx * 1.25f, 2.05f, -2.1f}, 0.56f, 0.52f, 14, P.base);
    b.cyl({sx * 1.25f, 2.05f, 0.8f}, {sx * 1.25f, 2.05f, 0.84f}, 0.44f, 0.44f, 14, P.dark);
    b.cyl({sx * 1.25f, 2.05f, -2.1f}, {sx * 1.25f, 2.05f, -2.4f}, 0.42f, 0.38f, 14, P.dark);
  }
  // The height 1.4 is the underside of the wing, 1.5 - 0.1, and is also what jet_gear gets below.
  built_in_stores(b, P, 1.4f, {2.2f, 3.55f, 4.9f, 6.25f}, -0.1f, 0.35f, 0.13f, 0.95f);
  SU25_TAIL.draw(b, P.base);
  twin_fins(b, P, 1.25f, 2.5f, -2.6f, 2.2f, 1.7f, 0.24f, 0.1f);
  for (const float sx : {-1.0f, 1.0f}) {
    // This lamp starts from a foot point 0.6 ahead of the fin's middle, near the leading edge, and
    // is carried 1.4 up the slab with the fin's own angles.
    b.box(up_the_slab({sx * 1.25f, 2.5f, -2.0f}, 1.4f, {0.24f, 0.0f, 0.1f * sx}), {0.16f, 0.2f, 0.3f}, P.light,
          {0.24f, 0.0f, 0.1f * sx});
  }
  jet_gear(b, P, 0.28f, 2.9f, 0.34f, 1.25f, 0.0f, 0.9f, 1.4f);
  _add(content, b, "body");
}

void UnitModels::_det_su25(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  const JetDetail d{b, P};
  d.rivets(0.73f, 1.2f, 1.75f, 4.8f, -3.0f, 16, 14);
  d.side_panels(0.73f, 1.5f, {3.5f, 0.5f}, 1.3f);
  d.sill_rails(0.47f, 2.0f, 4.5f, 2.5f);
  // Four lines divide the span from 0.66 to 7.0 into fifths, at about x = 1.93, 3.20, 4.46 and
  // 5.73.
  d.wing_panels(SU25_WING, 2.0f, 1.6f, 4);
  for (const float sx : {-1.0f, 1.0f}) {
    d.ring({sx * 1.25f, 2.05f, 0.78f}, 0.5f, 0.1f);
    d.ring({sx * 1.25f, 2.05f, -2.12f}, 0.46f, 0.08f);
    b.box({sx * 1.25f, 2.62f, -0.6f}, {0.5f, 0.02f, 0.04f}, P.metal);
    _d_cable(b, {sx * 1.25f, 0.34f, 0.0f}, {sx * 1.0f, 1.4f, -0.5f}, 0.03f, P.metal);
    b.box({sx * 0.2f, 0.65f, 2.9f}, {0.03f, 0.36f, 0.7f}, P.base);
  }
  d.fin_details(1.25f, 2.5f, -2.6f, 2.2f, 1.7f, 0.24f, 0.1f);
  d.pitots(0.25f, 1.7f, 5.0f, 5.7f);
  d.hoops(0.45f, {{3.8f, 2.37f}, {3.2f, 2.4f}});
  b.box({0.0f, 0.84f, 0.5f}, {0.5f, 0.12f, 1.2f}, P.dk);
  b.box({0.0f, 2.2f, -1.0f}, {0.04f, 0.3f, 0.7f}, P.dk);
  _add(content, b, "detail_hull");
}

// ---- Su-34 style strike aircraft with a side-by-side cockpit.

void UnitModels::_su34(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  b.prism_x({{5.4f, 1.55f}, {4.9f, 1.1f}, {3.0f, 0.95f}, {-3.6f, 0.98f}, {-4.9f, 1.35f}, {-4.9f, 1.9f}, {-2.6f, 2.2f},
             {1.4f, 2.28f}, {4.0f, 2.05f}, {5.2f, 1.75f}},
            -0.95f, 0.95f, P.base);
  b.cyl({0.0f, 1.55f, 5.4f}, {0.0f, 1.5f, 6.05f}, 0.45f, 0.06f, 12, P.dark);
  // The glass is 1.45 wide, against 0.9 to 1.05 on the other jets, to span two seats next to each
  // other.
  b.prism_x({{4.5f, 2.05f}, {3.7f, 2.55f}, {2.6f, 2.6f}, {2.15f, 2.25f}}, -0.725f, 0.725f, P.glass);
  SU34_WING.draw(b, P.base);
  for (const float sx : {-1.0f, 1.0f}) {
    // The engine box runs from z = -0.3 to -3.9. The dark intake face is centred just ahead of its
    // front end, and the nozzle starts exactly at its rear end.
    b.box({sx * 1.15f, 1.35f, -2.1f}, {0.86f, 1.0f, 3.6f}, P.base);
    b.box({sx * 1.15f, 1.35f, -0.29f}, {0.7f, 0.84f, 0.04f}, P.dark);
    b.cyl({sx * 1.15f, 1.35f, -3.9f}, {sx * 1.15f, 1.35f, -4.5f}, 0.48f, 0.44f, 14, P.metal);
    // The bright disc reaches 0.02 behind the nozzle's end at -4.5, so it is not hidden inside the
    // metal.
    b.cyl({sx * 1.15f, 1.35f, -4.48f}, {sx * 1.15f, 1.35f, -4.52f}, 0.36f, 0.36f, 14, P.light);
  }
  // The stations step back by 0.5, to z = -0.7, -1.2, -1.7 and -2.2, along the swept leading edge.
  built_in_stores(b, P, 1.52f, {2.2f, 3.45f, 4.7f, 5.95f}, -0.7f, 0.5f, 0.14f, 1.05f);
  SU34_TAIL.draw(b, P.base);
  twin_fins(b, P, 1.4f, 1.85f, -4.3f, 2.2f, 1.8f, 0.28f, 0.14f);
  jet_gear(b, P, 0.3f, 3.6f, 0.38f, 1.55f, -0.2f, 0.95f, 1.52f);
  _add(content, b, "body");
}

void UnitModels::_det_su34(UnitModel& /*root*/, Node3D& content, const glm::vec4& base) {
  const Palette P = _pal(base);
  MB b;
  const JetDetail d{b, P};
  d.rivets(0.96f, 1.3f, 1.95f, 4.6f, -4.4f, 16, 14);
  d.side_panels(0.96f, 1.6f, {3.2f, -1.0f}, 1.4f);
  d.sill_rails(0.74f, 2.2f, 4.5f, 2.15f);
  b.box({0.0f, 2.6f, 3.3f}, {0.05f, 0.05f, 2.2f}, P.metal);
  d.wing_panels(SU34_WING, 2.2f, 1.2f, 3);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * 1.15f, 1.35f, -0.27f}, {0.9f, 1.04f, 0.06f}, P.metal);
    d.ring({sx * 1.15f, 1.35f, -4.46f}, 0.5f, 0.06f);
    b.box({sx * 1.15f, 1.86f, -2.0f}, {0.7f, 0.02f, 0.04f}, P.metal);
    _d_cable(b, {sx * 1.55f, 0.38f, -0.2f}, {sx * 1.2f, 1.52f, -0.7f}, 0.03f, P.metal);
    b.cyl({sx * 1.68f, 0.38f, -0.2f}, {sx * 1.72f, 0.38f, -0.2f}, 0.15f, 0.1f, 10, P.metal);
    b.box({sx * 0.2f, 0.7f, 3.6f}, {0.03f, 0.4f, 0.8f}, P.base);
  }
  // These are the numbers given to twin_fins in _su34 and have to change with them.
  d.fin_details(1.4f, 1.85f, -4.3f, 2.2f, 1.8f, 0.28f, 0.14f);
  d.tailplane_hinges(SU34_TAIL);
  d.pitots(0.3f, 1.75f, 5.0f, 5.8f);
  // The probe begins at z = 6.0, inside the nose cone that ends at 6.05, so the two join without a
  // gap.
  b.cyl({0.0f, 1.5f, 6.0f}, {0.0f, 1.49f, 6.3f}, 0.08f, 0.01f, 8, P.metal);
  _add(content, b, "detail_hull");
}

}  // namespace quarn
