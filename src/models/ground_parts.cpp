/*
 * Builds the shared pieces of ground vehicles: tracks, trucks, trailers, lamps, fittings and guns.
 * Shapes are appended to a mesh builder, with x across the vehicle, y up from the ground and z
 * towards the front; paired parts come from a loop over sx = -1 and 1. Tracks, trucks and trailers
 * have a base function and a detail function that work out positions separately from the same
 * description struct. Both must therefore get the same struct, and an offset changed in one
 * usually has to change in the other.
 */
#include "models/ground_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "models/unit_models.h"
#include "platform/render/node3d.h"

namespace quarn {

namespace {

using V = glm::vec3;
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

float spread(float z0, float z1, int k, int n) {
  return z0 + (z1 - z0) * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
}

}  // namespace

// Builds both belts with their wheels. The inner strip of a belt is one solid prism; the outer
// strip is made of two end pieces and thin lower and upper runs, which leaves the middle open.
void tracks(MB& b, const Palette& P, const TrackRun& r) {
  const float t = r.top;
  // The belt's open outer part shows the road wheels; its inner part is solid.
  const float split = r.x_out - 0.45f * r.width;
  // Side outline as (z, y) points. The flat bottom starts 0.6 in from either end, so the run has
  // to be longer than 1.2.
  const std::vector<glm::vec2> profile = {{r.z0 + 0.6f, 0.0f}, {r.z1 - 0.6f, 0.0f}, {r.z1 - 0.1f, 0.45f * t},
                                          {r.z1, 0.7f * t},     {r.z1 - 0.25f, t},  {r.z0 + 0.25f, t},
                                          {r.z0, 0.7f * t},     {r.z0 + 0.1f, 0.45f * t}};
  const std::vector<glm::vec2> front = {{r.z1 - 0.6f, 0.0f}, {r.z1 - 0.1f, 0.45f * t}, {r.z1, 0.7f * t},
                                        {r.z1 - 0.25f, t},   {r.z1 - 0.6f, t}};
  const std::vector<glm::vec2> rear = {{r.z0 + 0.6f, 0.0f}, {r.z0 + 0.6f, t}, {r.z0 + 0.25f, t},
                                       {r.z0, 0.7f * t},    {r.z0 + 0.1f, 0.45f * t}};
  const float run = r.z1 - r.z0;
  for (const float sx : {-1.0f, 1.0f}) {
    const auto x = [sx](float v) { return sx * v; };
    // Mirroring swaps the order of the two x values, so min and max restore it. With x_out 1.5 and
    // width 0.5 the split is 1.275: the right strip is 1.0..1.275, the left -1.275..-1.0.
    b.prism_x(profile, std::min(x(r.x_out - r.width), x(split)), std::max(x(r.x_out - r.width), x(split)), P.track);
    const float lo = std::min(x(split), x(r.x_out));
    const float hi = std::max(x(split), x(r.x_out));
    b.prism_x(front, lo, hi, P.track);
    b.prism_x(rear, lo, hi, P.track);
    const float mid = (lo + hi) / 2.0f;
    // The lower run exactly fills the gap between the end pieces, which reach 0.6 in from both
    // ends. The upper one is longer and overlaps them.
    b.box({mid, 0.05f, (r.z0 + r.z1) / 2.0f}, {hi - lo, 0.1f, run - 1.2f}, P.track);
    b.box({mid, t - 0.05f, (r.z0 + r.z1) / 2.0f}, {hi - lo, 0.1f, run - 0.5f}, P.track);
    const float cx = x(r.x_out - r.width / 2.0f);
    const V half(r.width / 2.0f + 0.02f, 0.0f, 0.0f);
    // The drive wheel sits at the front end and the idler at the rear, their rims 0.04 inside the
    // belt's ends.
    const V drive(cx, 0.62f * t, r.z1 - r.drive_r - 0.04f);
    const V idler(cx, 0.62f * t, r.z0 + r.idler_r + 0.04f);
    b.cyl(drive - half, drive + half, r.drive_r, r.drive_r, 12, P.metal);
    b.cyl(idler - half, idler + half, r.idler_r, r.idler_r, 12, P.metal);
    const float wx = x(r.x_out - 0.62f * r.wheel_w + 0.005f);
    for (int k = 0; k < r.wheels; ++k) {
      // Wheels are centred on wheel_mid: five at pitch 0.8 stand at -1.6, -0.8, 0, 0.8 and 1.6
      // from it.
      const float z = r.wheel_mid + r.pitch * (static_cast<float>(k) - static_cast<float>(r.wheels - 1) / 2.0f);
      b.wheel_x({wx, r.wheel_r + 0.05f, z}, r.wheel_r, r.wheel_w, P.rubber, P.dk);
    }
    // A plate covers 80% of its cell and the rest is a gap: a run of 4.6 with 10 plates gives 0.32
    // long plates 0.08 apart.
    const float plate = (run - 0.6f) / static_cast<float>(r.plates) * 0.8f;
    for (int k = 0; k < r.plates; ++k) {
      b.box({cx, t + 0.02f, spread(r.z0 + 0.3f, r.z1 - 0.3f, k, r.plates)}, {r.width, 0.04f, plate}, P.track);
    }
  }
}

// Adds pads and mudguards over belts built by tracks() from the same run. The two drops are handed
// to the front and rear mudguards.
void track_detail(MB& b, const Palette& P, const TrackRun& r, int pads, float pad, float th, float front_drop,
                  float rear_drop) {
  for (const float sx : {-1.0f, 1.0f}) {
    const float a = sx * (r.x_out - r.width);
    const float c = sx * r.x_out;
    // The belt's plates end at top + 0.04, so half the pad thickness more rests the pads on them.
    UnitModels::_d_pads(b, std::min(a, c), std::max(a, c), r.top + 0.04f + th / 2.0f, r.z0 + 0.3f, r.z1 - 0.3f, pads, th,
                        pad, P.track, P.dk);
    UnitModels::_d_mudguard(b, sx, r.x_out, r.top + 0.1f, r.z1 - 0.7f, r.z1 - 0.1f, P, front_drop);
    UnitModels::_d_mudguard(b, sx, r.x_out, r.top + 0.1f, r.z0 + 0.1f, r.z0 + 0.6f, P, rear_drop);
  }
}

// Lines both sides with n panels whose outer faces lie at x_out. The length is independent of the
// spacing: four panels of 0.9 over 4 metres leave gaps of 0.1, and a length above 1.0 would make
// them overlap.
void skirt_panels(MB& b, const glm::vec4& colour, float x_out, float y0, float y1, float z0, float z1, int n,
                  float length) {
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < n; ++k) {
      b.box({sx * (x_out - 0.025f), (y0 + y1) / 2.0f, spread(z0, z1, k, n)}, {0.05f, y1 - y0, length}, colour);
    }
  }
}

// Here z is the front face of the housing; the lens stands 0.03 out from it.
void headlights(MB& b, const Palette& P, float x, float y, float z) {
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * x, y, z - 0.06f}, {0.26f, 0.2f, 0.12f}, P.dk);
    b.cyl({sx * x, y, z}, {sx * x, y, z + 0.03f}, 0.08f, 0.08f, 8, P.light);
  }
}

void tail_lights(MB& b, const Palette& P, float x, float y, float z) {
  // The lamp reaches from z back to z - 0.04, so z is the rear wall it is mounted on.
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * x, y, z - 0.02f}, {0.18f, 0.1f, 0.04f}, P.red);
}

// Two bars per lamp, leaning outwards from z as they rise: dir is 1 for lamps facing front and -1
// for those facing the rear.
void lamp_guards(MB& b, const Palette& P, float x, float y, float z, float dir) {
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float dx : {-0.14f, 0.14f}) {
      UnitModels::_d_bar(b, {sx * x + dx, y - 0.12f, z}, {sx * x + dx, y + 0.14f, z + 0.12f * dir}, 0.03f, P.metal);
    }
  }
}

// The sign of reach gives the direction, positive to the front. With z = 2 and reach = -0.2 the
// shank covers 1.8..2.0, and the lip 1.80..1.86 ends flush with it.
void tow_hooks(MB& b, const Palette& P, float x, float y, float z, float reach) {
  const float dir = reach > 0.0f ? 1.0f : -1.0f;
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * x, y, z + reach / 2.0f}, {0.1f, 0.14f, std::abs(reach)}, P.metal);
    b.box({sx * x, y - 0.05f, z + reach - 0.03f * dir}, {0.16f, 0.06f, 0.06f}, P.metal);
  }
}

// The length counts from the foot and includes the 0.12 base, so it must be greater than that for
// the rod to point up.
void whip(MB& b, const Palette& P, const V& foot, float length) {
  b.cyl(foot, foot + V(0.0f, 0.12f, 0.0f), 0.05f, 0.045f, 8, P.metal);
  b.cyl(foot + V(0.0f, 0.12f, 0.0f), foot + V(0.0f, length, 0.0f), 0.018f, 0.008f, 5, P.metal, false);
}

void mirrors(MB& b, const Palette& P, float x, float y, float z, float x_out) {
  for (const float sx : {-1.0f, 1.0f}) {
    UnitModels::_d_bar(b, {sx * x, y, z}, {sx * (x_out - 0.04f), y + 0.12f, z}, 0.035f, P.metal);
    // Centred 0.04 inside x_out with a width of 0.08, so x_out is the outermost point of the
    // mirror.
    b.box({sx * (x_out - 0.04f), y + 0.2f, z}, {0.08f, 0.26f, 0.16f}, P.dk);
  }
}

// Both points are given for the +x side; the other row negates their x.
void bolt_pair(MB& b, const V& p0, const V& p1, int n, float size, const glm::vec4& colour) {
  for (const float sx : {-1.0f, 1.0f}) {
    UnitModels::_d_boltline(b, {sx * p0.x, p0.y, p0.z}, {sx * p1.x, p1.y, p1.z}, n, size, colour);
  }
}

void vision_ring(MB& b, const Palette& P, const V& centre, float r, int n) {
  for (int k = 0; k < n; ++k) {
    const float a = TAU * static_cast<float>(k) / static_cast<float>(n);
    // Angle 0 points to the front and a quarter turn to +x. The same angle goes to the periscope,
    // to turn it along with its place on the ring.
    const V out(std::sin(a), 0.0f, std::cos(a));
    UnitModels::_d_peri(b, centre + out * r, 0.12f, P.dk, P.glass, a);
  }
}

void tube_mouths(MB& b, const glm::vec4& colour, const V& centre, float r, float pitch, int n) {
  for (int k = 0; k < n; ++k) {
    // Centres the row on the given point: three tubes at pitch 0.3 sit at -0.3, 0 and 0.3.
    const V at = centre + V(pitch * (static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f), 0.0f, 0.0f);
    b.cyl(at, at + V(0.0f, 0.0f, 0.02f), r, r, 10, colour);
  }
}

// ---- Trucks.

void truck_chassis(MB& b, UnitModel& root, Node3D& content, const Palette& P, const Truck& t) {
  const float R = t.wheel_r;
  // The wheels are built through the content and root, apart from the body shapes that go into b.
  for (const float z : t.axles) UnitModels::_wheel_axle(content, root, z, t.half_track, R, 0.34f, R, P.dk, P.rubber);
  const float length = t.frame_z1 - t.frame_z0;
  b.box({0.0f, 0.8f, (t.frame_z0 + t.frame_z1) / 2.0f}, {1.1f, 0.44f, length}, P.dk);
  const float front = cab_front(t);
  const float back = cab_back(t);
  const float top = TRUCK_FLOOR + t.cab_h;
  const float half = t.cab_w / 2.0f;
  // A raked front under the windscreen tilted 0.2 rad.
  const float rake = 0.6f * std::tan(0.2f);
  // The outline stops 0.04 below the cab's top to leave room for the roof slab. The rake comes to
  // about 0.12 metres.
  b.prism_x({{back, TRUCK_FLOOR}, {front, TRUCK_FLOOR}, {front, top - 0.6f}, {front - rake, top - 0.04f}, {back, top - 0.04f}},
            -half, half, P.base);
  b.box({0.0f, top - 0.02f, (front + back) / 2.0f - rake / 2.0f}, {t.cab_w - 0.1f, 0.04f, t.cab_l - rake - 0.1f}, P.lt);
  // Tilted back to follow the raked front, and moved 0.01 forward so the pane is not buried in the
  // cab.
  b.box({0.0f, top - 0.32f, front - rake / 2.0f + 0.01f}, {t.cab_w - 0.3f, 0.5f, 0.03f}, P.glass, {-0.2f, 0.0f, 0.0f});
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * (half + 0.01f), top - 0.38f, front - 0.6f}, {0.03f, 0.42f, 0.7f}, P.glass);
  }
  headlights(b, P, half - 0.3f, TRUCK_FLOOR + 0.25f, front);
  b.box({0.0f, TRUCK_FLOOR - 0.05f, front + 0.08f}, {2.35f, 0.22f, 0.16f}, P.metal);
}

// Adds the fittings to a truck built by truck_chassis(), whose cab, lamp and bumper positions it
// repeats.
void truck_detail(MB& b, const Palette& P, const Truck& t) {
  const float front = cab_front(t);
  const float back = cab_back(t);
  const float half = t.cab_w / 2.0f;
  const float top = TRUCK_FLOOR + t.cab_h;
  for (const float sx : {-1.0f, 1.0f}) {
    for (int k = 0; k < 4; ++k) {
      const float z = back + 0.15f + 0.22f * static_cast<float>(k);
      b.box({sx * (half + 0.02f), TRUCK_FLOOR + 0.45f, z}, {0.03f, 0.7f, 0.06f}, P.dk);
    }
    b.box({sx * (half + 0.04f), TRUCK_FLOOR + 0.9f, back + 0.5f}, {0.04f, 0.04f, 0.9f}, P.metal);
    b.box({sx * (half + 0.02f), TRUCK_FLOOR + 0.5f, back - 0.15f}, {0.03f, 0.3f, 0.25f}, P.dk);
    // The tank lies between the second and third axles, so the list needs three, in rising z, with
    // more than 0.7 between those two. Axles at -1.2 and 2.0 give a tank from -0.85 to 1.65.
    b.cyl({sx * 0.85f, 0.72f, t.axles[1] + 0.35f}, {sx * 0.85f, 0.72f, t.axles[2] - 0.35f}, 0.24f, 0.24f, 10, P.dk);
    for (const float z : t.axles) {
      b.box({sx * t.half_track, 2.0f * t.wheel_r + 0.08f, z}, {0.42f, 0.05f, 1.2f}, P.rubber);
    }
  }
  // Same x and y as the headlights, and 0.05 ahead of the cab so the bars clear the lenses, which
  // end at 0.03.
  lamp_guards(b, P, half - 0.3f, TRUCK_FLOOR + 0.25f, front + 0.05f, 1.0f);
  // The bumper's front face is at front + 0.16, where the hooks begin.
  tow_hooks(b, P, 0.7f, TRUCK_FLOOR - 0.1f, front + 0.16f, 0.18f);
  mirrors(b, P, half, top - 0.5f, front - 0.35f, half + 0.14f);
  for (int k = 0; k < 5; ++k) {
    b.box({0.0f, TRUCK_FLOOR + 0.1f + 0.07f * static_cast<float>(k), front + 0.02f}, {1.2f, 0.03f, 0.03f}, P.metal);
  }
  b.box({0.0f, TRUCK_FLOOR + 0.12f, front + 0.2f}, {1.0f, 0.2f, 0.08f}, P.dk);
  // The mast at the cab's rear right corner.
  UnitModels::_d_bar(b, {-(half - 0.12f), TRUCK_FLOOR + 0.88f, back - 0.1f},
                     {-(half - 0.12f), TRUCK_FLOOR + 2.29f, back - 0.1f}, 0.14f, P.metal, 8);
}

void cab_wipers(MB& b, const Palette& P, const Truck& t) {
  const float top = TRUCK_FLOOR + t.cab_h;
  for (const float x : {-0.5f, 0.5f}) {
    b.box({x, top - 0.55f, cab_front(t) + 0.01f}, {0.55f, 0.02f, 0.03f}, P.dark, {0.0f, 0.0f, 0.3f});
  }
}

void cab_roof_lamps(MB& b, const Palette& P, const Truck& t) {
  const float top = TRUCK_FLOOR + t.cab_h;
  // Repeats the rake from truck_chassis() to find the roof's front edge, then goes 0.1 behind it.
  // If the rake changes there, the lamps have to follow.
  const float z = cab_front(t) - 0.6f * std::tan(0.2f) - 0.1f;
  for (int k = 0; k < 5; ++k) b.box({-0.8f + 0.4f * static_cast<float>(k), top + 0.03f, z}, {0.12f, 0.07f, 0.08f}, P.light);
}

void cab_steps(MB& b, const Palette& P, const Truck& t) {
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * (t.cab_w / 2.0f - 0.05f), TRUCK_FLOOR - 0.25f, cab_front(t) - 0.7f}, {0.2f, 0.04f, 0.5f}, P.metal);
  }
}

void spare_wheel(MB& b, const Palette& P, const Truck& t, float hub_r) {
  // With a half thickness of 0.06, the tyre's front face stays 0.02 behind the cab wall.
  const float z = cab_back(t) - 0.08f;
  const V centre(0.0f, TRUCK_FLOOR + 0.62f, z);
  b.cyl(centre + V(0.0f, 0.0f, 0.06f), centre - V(0.0f, 0.0f, 0.06f), 0.5f, 0.5f, 14, P.rubber);
  // A hub radius of 0 leaves the hub out; otherwise it stands 0.03 out on the side away from the
  // cab.
  if (hub_r > 0.0f) b.cyl(centre - V(0.0f, 0.0f, 0.06f), centre - V(0.0f, 0.0f, 0.09f), hub_r, hub_r, 10, P.dk);
}

void equipment_block(MB& b, const Palette& P, const Truck& t, float length) {
  const float back = cab_back(t);
  // Starts at the cab's back wall and grows rearwards with the length.
  b.box({0.0f, TRUCK_FLOOR + 0.35f, back - length / 2.0f}, {2.0f, 0.7f, length}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) b.box({sx * 1.01f, TRUCK_FLOOR + 0.5f, back - 0.2f}, {0.03f, 0.1f, 0.06f}, P.red);
}

// ---- Trailers.

void trailer(MB& b, UnitModel& root, Node3D& content, const Palette& P, const Trailer& t) {
  for (const float z : t.axles) {
    UnitModels::_wheel_axle(content, root, z, t.half_track, t.wheel_r, t.wheel_w, t.wheel_r, P.dk, P.rubber);
  }
  const float half_l = t.bed_l / 2.0f;
  b.box({0.0f, t.bed_top - 0.2f, 0.0f}, {t.bed_w, 0.4f, t.bed_l}, P.dk);
  for (const float sx : {-1.0f, 1.0f}) {
    b.box({sx * (t.bed_w / 2.0f + 0.04f), t.bed_top - 0.1f, 0.0f}, {0.08f, 0.2f, t.bed_l}, P.base);
  }
  // The bar fills the space between the bed and the 0.25 long coupling, so the tip must lie more
  // than 0.25 ahead of the bed. A tip at 4.0 with a bed 6.0 long gives 0.75.
  const float bar_len = t.towbar_tip - 0.25f - half_l;
  // The 0.1 rad tilt lowers the bar by about 0.1 per metre, so its centre drops by 0.05 times the
  // length and the coupling by 0.1 times.
  b.box({0.0f, t.bed_top - 0.35f - 0.05f * bar_len, half_l + bar_len / 2.0f}, {0.2f, 0.16f, bar_len + 0.1f}, P.base,
        {0.1f, 0.0f, 0.0f});
  b.box({0.0f, t.bed_top - 0.4f - 0.1f * bar_len, t.towbar_tip - 0.125f}, {0.3f, 0.22f, 0.25f}, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sz : {-1.0f, 1.0f}) {
      const V top(sx * t.jack_x, t.bed_top - 0.3f, sz * t.jack_z);
      // The legs splay outwards by 0.12 per metre of height and stop at 0.06, the top of the foot
      // pad: a bed top of 1.3 puts the foot 0.12 further out.
      const V foot(sx * (t.jack_x + 0.12f * (t.bed_top - 0.3f)), 0.06f, sz * t.jack_z);
      UnitModels::_d_bar(b, top, foot, 0.12f, P.metal, 6);
      b.box({foot.x, 0.03f, foot.z}, {0.34f, 0.06f, 0.34f}, P.dark);
    }
  }
  tail_lights(b, P, t.bed_w / 2.0f - 0.15f, t.bed_top - 0.2f, -half_l);
}

// Adds fittings to a trailer built by trailer() from the same struct.
void trailer_detail(MB& b, const Palette& P, const Trailer& t) {
  const float half_l = t.bed_l / 2.0f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float z : t.axles) {
      b.box({sx * t.half_track, 2.0f * t.wheel_r + 0.08f, z}, {t.wheel_w + 0.12f, 0.05f, 2.2f * t.wheel_r}, P.base);
      // The guard ends 1.1 wheel radii behind the axle; the flap hangs just past that edge.
      b.box({sx * t.half_track, t.wheel_r + 0.25f, z - 1.1f * t.wheel_r - 0.03f}, {t.wheel_w + 0.08f, 0.5f, 0.04f},
            P.rubber);
    }
    for (const float sz : {-1.0f, 1.0f}) {
      // Same point as the top of the jack leg in trailer(), so the cylinder continues the leg up
      // past the bed.
      const V at(sx * t.jack_x, t.bed_top - 0.3f, sz * t.jack_z);
      b.cyl(at, at + V(0.0f, 0.42f, 0.0f), 0.09f, 0.09f, 8, P.metal);
      b.box(at + V(0.0f, 0.44f, 0.0f), {0.24f, 0.04f, 0.24f}, P.metal);
    }
    b.box({sx * (t.bed_w / 2.0f + 0.09f), t.bed_top - 0.1f, half_l - 0.3f}, {0.04f, 0.08f, 0.12f}, P.light);
    const V c0(sx * (t.bed_w / 2.0f + 0.1f), t.bed_top - 0.25f, half_l - 0.5f);
    // The cable is laid in two lengths that meet here, 0.03 below their outer ends. This point has
    // z = 0, so the offset of the second length is also its end position.
    const V c1(sx * (t.bed_w / 2.0f + 0.1f), t.bed_top - 0.28f, 0.0f);
    UnitModels::_d_cable(b, c0, c1, 0.03f, P.dark);
    UnitModels::_d_cable(b, c1, c1 + V(0.0f, 0.03f, -half_l + 0.5f), 0.03f, P.dark);
  }
  for (int k = 0; k < 4; ++k) {
    b.box({0.0f, t.bed_top - 0.45f, spread(-half_l, half_l, k, 4)}, {t.bed_w - 0.1f, 0.1f, 0.14f}, P.dk);
  }
  // Follows the towbar's slope over the whole distance from bed to tip, so that the pin comes down
  // with the coupling.
  const float drop = 0.1f * (t.towbar_tip - half_l);
  b.cyl({0.0f, t.bed_top - 0.45f - drop, t.towbar_tip - 0.06f}, {0.0f, t.bed_top - 0.25f - drop, t.towbar_tip - 0.06f},
        0.07f, 0.07f, 8, P.metal);
  for (const float sx : {-1.0f, 1.0f}) {
    UnitModels::_d_cable(b, {sx * 0.13f, t.bed_top - 0.35f, half_l}, {sx * 0.13f, t.bed_top - 0.45f, t.towbar_tip - 0.3f},
                         0.015f, P.metal);
  }
}

// Here roof is a point on the roof's surface and front is the z of the front wall.
void vents_and_panel(MB& b, const Palette& P, const V& roof, float front) {
  for (int k = 0; k < 4; ++k) b.box(roof + V(-0.4f + 0.27f * static_cast<float>(k), 0.01f, -0.15f), {0.16f, 0.02f, 0.3f}, P.dark);
  b.cyl(roof + V(-0.4f, 0.0f, 0.3f), roof + V(-0.4f, 0.27f, 0.3f), 0.06f, 0.06f, 8, P.dark);
  b.cyl(roof + V(-0.4f, 0.27f, 0.3f), roof + V(-0.4f, 0.31f, 0.3f), 0.09f, 0.09f, 8, P.metal);
  b.box({roof.x, roof.y - 0.4f, front + 0.01f}, {0.8f, 0.45f, 0.02f}, P.dark);
  // The pane starts where the dark panel ends, 0.02 ahead of the wall, so it shows in front.
  b.box({roof.x, roof.y - 0.33f, front + 0.025f}, {0.4f, 0.2f, 0.01f}, P.glass);
}

glm::vec3 TiltedFrame::at(const glm::vec3& offset) const {
  // The offset is in the frame's own axes; with no turn it is simply added to the centre.
  return centre + Node3D::basis_of(turn) * offset;
}

void TiltedFrame::box(MB& b, const glm::vec3& offset, const glm::vec3& size, const glm::vec4& colour) const {
  // The same turn is used for the place and the box, which keeps parts of one frame aligned with
  // each other.
  b.box(at(offset), size, colour, turn);
}

// Puts together the tracks, optional skirts, a dark lower hull and the upper hull, whose (z, y)
// outline is stretched to half_width on both sides. Track details are not included and need their
// own call with the same run.
void tracked_hull(MB& b, const Palette& P, const TrackRun& run, const std::optional<Skirts>& skirts,
                  const glm::vec3& lower_centre, const glm::vec3& lower_size,
                  const std::vector<glm::vec2>& profile, float half_width) {
  tracks(b, P, run);
  if (skirts) {
    skirt_panels(b, P.base, skirts->x_out, skirts->y0, skirts->y1, skirts->z0, skirts->z1, skirts->n,
                 skirts->length);
  }
  b.box(lower_centre, lower_size, P.dk);
  b.prism_x(profile, -half_width, half_width, P.base);
}

// The barrel runs along z through the builder's origin, so g has to be set up with its origin on
// the bore axis.
void gun_tube(MB& g, const Palette& P, const glm::vec3& mantlet, const glm::vec3& mantlet_size,
              const glm::vec4& mantlet_colour, std::initializer_list<GunSection> sections, int sides) {
  g.box(mantlet, mantlet_size, mantlet_colour);
  // Sections are drawn as given, without being joined: for an unbroken barrel one section's z1
  // must meet the next one's z0. Different r0 and r1 make a taper, and an empty list leaves the
  // mantlet alone.
  for (const GunSection& s : sections)
    g.cyl({0.0f, 0.0f, s.z0}, {0.0f, 0.0f, s.z1}, s.r0, s.r1, sides, P.gun);
}

}  // namespace quarn
