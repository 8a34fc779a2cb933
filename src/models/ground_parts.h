#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>
#include <vector>

#include "models/mb.h"
#include "models/palette.h"

namespace quarn {

class Node3D;
class UnitModel;

// Pieces the ground vehicle builders share. +x is the vehicle's left, the front is +z.

// One side's tracked running gear, mirrored to both sides by `tracks`.
struct TrackRun {
  float z0, z1;     // rear and front ends of the run
  float x_out;      // outer edge
  float width;
  float top;        // top run height
  float drive_r;    // front end wheel
  float idler_r;    // rear end wheel
  int wheels;
  float wheel_r, wheel_w, pitch;
  float wheel_mid;  // z of the middle of the road-wheel row
  int plates;       // flat plates along the top run
};

// Per side: the eight-point track profile, end wheels across it, road wheels showing on its outer
// face and plates along the top run.
void tracks(MB& b, const Palette& P, const TrackRun& run);
// Per side: the panels `skirt_panels` hangs over a track run.
struct Skirts {
  float x_out, y0, y1, z0, z1;
  int n;
  float length;
};
// A tracked hull: the running gear, the skirts when there are any, the dark lower hull box, and the
// upper hull in the base colour: its side profile (z, y) across x from -half_width to half_width.
void tracked_hull(MB& b, const Palette& P, const TrackRun& run, const std::optional<Skirts>& skirts,
                  const glm::vec3& lower_centre, const glm::vec3& lower_size,
                  const std::vector<glm::vec2>& profile, float half_width);
// Per side: track pads with guide horns on the top run and a mudguard at each end.
void track_detail(MB& b, const Palette& P, const TrackRun& run, int pads, float pad, float th, float front_drop,
                  float rear_drop);
// Per side: n thin panels of the given length between y0 and y1, evenly along z0..z1, their outer faces at x_out.
void skirt_panels(MB& b, const glm::vec4& colour, float x_out, float y0, float y1, float z0, float z1, int n,
                  float length);
// A pair of headlights (in dark housings) at (+-x, y, z) facing +z, or tail lights facing -z.
void headlights(MB& b, const Palette& P, float x, float y, float z);
void tail_lights(MB& b, const Palette& P, float x, float y, float z);
// Per side a guard of two upright bars in front of a lamp at (+-x, y, z), facing `dir` (+1 front, -1 rear).
void lamp_guards(MB& b, const Palette& P, float x, float y, float z, float dir);
// A pair of tow hooks or points at (+-x, y), from z to z + reach.
void tow_hooks(MB& b, const Palette& P, float x, float y, float z, float reach);
// A whip antenna: a metal base and a thin uncapped whip `length` high.
void whip(MB& b, const Palette& P, const glm::vec3& foot, float length);
// A mirror on an arm at the corner (+-x, y, z), its head reaching x_out.
void mirrors(MB& b, const Palette& P, float x, float y, float z, float x_out);
// A line of n cubes of `size` on each side at (+-x), mirrored from the +x line p0..p1.
void bolt_pair(MB& b, const glm::vec3& p0, const glm::vec3& p1, int n, float size, const glm::vec4& colour);
// A ring of n glass vision blocks of radius r about `centre`, each facing out.
void vision_ring(MB& b, const Palette& P, const glm::vec3& centre, float r, int n);
// n tubes side by side along x in one row, mouths at +z: a launcher's face.
void tube_mouths(MB& b, const glm::vec4& colour, const glm::vec3& centre, float r, float pitch, int n);

// One stepped length of a gun's tube along +z, from z0 to z1, its radius going from r0 to r1.
struct GunSection {
  float z0, z1, r0, r1;
};
// A gun as its barrel node holds it: the mantlet box, then the tube's sections in order, each a round
// tube of `sides` sides in the gun colour on the barrel's axis.
void gun_tube(MB& g, const Palette& P, const glm::vec3& mantlet, const glm::vec3& mantlet_size,
              const glm::vec4& mantlet_colour, std::initializer_list<GunSection> sections, int sides);

// A frame turned by the Euler angles `turn` (as `Node3D::basis_of` takes them) about `centre`, in which
// launcher pods, missile blocks and radar arrays are built.
struct TiltedFrame {
  glm::vec3 centre;
  glm::vec3 turn;
  // A point given in the frame, in the model's.
  glm::vec3 at(const glm::vec3& offset) const;
  // A box centred at `offset` in the frame, turned with it.
  void box(MB& b, const glm::vec3& offset, const glm::vec3& size, const glm::vec4& colour) const;
};

// The four-axle, forward-cab truck of the Russian air defence, radar and EW vehicles.
struct Truck {
  float frame_z0, frame_z1;
  float axles[4];
  float half_track;
  float wheel_r;
  float cab_w, cab_h, cab_l;
};
inline constexpr float TRUCK_FLOOR = 1.02f;  // the frame top the cab and bodies stand on
// The frame, the axles, the cab with its windows, lamps and bumper; the cab's front is at frame_z1.
void truck_chassis(MB& b, UnitModel& root, Node3D& content, const Palette& P, const Truck& t);
// The cab's front z and back z.
inline float cab_front(const Truck& t) { return t.frame_z1 + 0.03f; }
inline float cab_back(const Truck& t) { return cab_front(t) - t.cab_l; }
// What the truck detail passes share.
void truck_detail(MB& b, const Palette& P, const Truck& t);
// Extras some trucks' detail passes add: 2 wiper bars, 5 lamps along the cab roof's front edge, a step
// bar per side, and a spare wheel standing upright behind the cab facing rearward.
void cab_wipers(MB& b, const Palette& P, const Truck& t);
void cab_roof_lamps(MB& b, const Palette& P, const Truck& t);
void cab_steps(MB& b, const Palette& P, const Truck& t);
void spare_wheel(MB& b, const Palette& P, const Truck& t, float hub_r);
// A "dk" equipment block 2.0 wide, 0.7 high and `length` long behind the cab, a red lamp on each side.
void equipment_block(MB& b, const Palette& P, const Truck& t, float length);

// A two-axle trailer bed: bed, side rails, towbar and coupling, four outrigger jacks.
struct Trailer {
  float bed_w, bed_l, bed_top;
  float axles[2];
  float half_track, wheel_r, wheel_w;
  float jack_x, jack_z;
  float towbar_tip;  // z of the coupling's front
};
void trailer(MB& b, UnitModel& root, Node3D& content, const Palette& P, const Trailer& t);
// Fenders with mud flaps, jack cylinders, a marker lamp and a cable per side; cross members, towing eye and brake lines.
void trailer_detail(MB& b, const Palette& P, const Trailer& t);
// On a box whose roof centre is `roof` and front face is at `front`: 4 dark vents and an exhaust pipe
// with a metal cap on the roof, a dark control panel with a glass display on the front.
void vents_and_panel(MB& b, const Palette& P, const glm::vec3& roof, float front);

}  // namespace quarn
