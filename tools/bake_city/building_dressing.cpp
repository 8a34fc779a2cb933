/*
 * Bakes one building into a chunk: its walls go to the shell mesh, and its trims, canopies and
 * roof gear go to the props. Sizes and choices are drawn from a hash of the building's position
 * with a number for each decision, so no draw depends on the ones before it. A Dresser is made for
 * each building, works out the base, axes and size class, and then runs its steps in a fixed
 * order, because the roof steps need the top size that the trims step sets. The result is the
 * number of shell boxes added.
 */
#include "building_dressing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/map_data.h"
#include "world/building_shell.h"
#include "world/roof_hash.h"

namespace quarn {
namespace {

const glm::vec4 METAL = rgb(0.1, 0.11, 0.13);

// One side of a building that a canopy, awning or fire escape hangs on.
struct Face {
  glm::dvec3 dir;    // outward
  double out = 0.0;  // from the centre to the face
  double width = 0.0;
  double yaw = 0.0;  // turns a part's own +z to `dir`
};

class Dresser {
 public:
  Dresser(BakeChunk& chunk, const MapData& map, int index, const CityBakeStyle& style)
      : chunk_(chunk), b_(building_record(map, index)) {
    // Heights are measured from this sunken base, not from the ground, so the roof lies SHELL_SINK
    // below ground plus height. The look and the coding after it need the base and must follow in
    // this order.
    base_ = map.gy(b_.x, b_.z) - SHELL_SINK;
    look_ = shell_look(map, index, style.bld_brightness);
    coding_ = ShellCoding::of(look_, index, base_, b_.h);
    // The building's width and depth directions on the ground. At rot 0 they are +x and +z; at a
    // quarter turn the width runs along -z and the depth along +x.
    ax_ = {std::cos(b_.rot), 0.0, -std::sin(b_.rot)};
    az_ = {std::sin(b_.rot), 0.0, std::cos(b_.rot)};
    area_ = b_.w * b_.d;
    roof_ = base_ + b_.h;
    top_w_ = b_.w;
    top_d_ = b_.d;
    // Height or area alone is enough for a class: 20 m high on 900 square metres is 2, and 30 m
    // high on 300 is 1.
    tier_ = (b_.h >= 60.0 || area_ >= 900.0) ? 2 : (b_.h >= 24.0 || area_ >= 420.0) ? 1 : 0;
    const int s = look_.style;
    plain_ = s == 0 || s == 2;
    const glm::dvec3 f = look_.facade;
    // The trim is a lighter, slightly warmer facade: a grey of 0.5 becomes 0.59, 0.58, 0.56. The
    // clamp is needed for bright facades, as 1.0 would give 1.02 in red.
    trim_ = plain_ ? METAL
                   : rgb(std::clamp(f.r * 0.86 + 0.16, 0.0, 1.0), std::clamp(f.g * 0.86 + 0.15, 0.0, 1.0),
                         std::clamp(f.b * 0.86 + 0.13, 0.0, 1.0));
    // The props builder is shared by the whole chunk and keeps this code until it is set again, so
    // it must be set before the first part is added.
    chunk_.props.bid = coding_.code;
    chunk_.props.aux_v = 0.0f;
  }

  int dress(bool fire_escapes, double water_tower_prob) {
    podium();
    boxes_ += chunk_.bld.tiers(b_, coding_);
    // Must come before the cornice, parapet, posts and roof gear, which place themselves by the
    // top width and depth that it may reduce.
    tier_trims();
    cornice();
    parapet();
    corner_posts();
    canopy();
    awning();
    if (fire_escapes) fire_escape();
    roof_gear(water_tower_prob);
    return boxes_;
  }

 private:
  double rh(double k) const { return _roof_hash(b_.x, b_.z, k); }
  // A point of the building's own frame (along width, up, along depth) in world metres.
  glm::dvec3 at(double a, double y, double d) const { return glm::dvec3(b_.x, y, b_.z) + ax_ * a + az_ * d; }
  void slab(const glm::dvec3& centre, const glm::dvec3& size, double yaw, const glm::vec4& color) {
    chunk_.props.add_box(chunk_.local(centre), glm::vec3(size),
                         MeshBuilder::yaw_rotation(static_cast<float>(yaw)), color);
  }
  void part(const glm::dvec3& centre, const glm::dvec3& size, const glm::vec4& color) {
    slab(centre, size, b_.rot, color);
  }
  void cylinder(const glm::dvec3& foot, double height, double r0, double r1, int sides, const glm::vec4& side,
                const glm::vec4& top, bool caps = true) {
    const glm::vec3 p0 = chunk_.local(foot);
    chunk_.props.add_cylinder(p0, p0 + glm::vec3(0.0f, static_cast<float>(height), 0.0f),
                              static_cast<float>(r0), static_cast<float>(r1), sides, side, top, caps);
  }
  Face face(double hash) const {
    // A hash of 0.6 gives side 2. The remainder brings a hash of exactly 1.0 back to side 0.
    const int k = static_cast<int>(4.0 * hash) % 4;
    const double half_pi = std::numbers::pi / 2.0;
    switch (k) {
      case 0:
        return {az_, b_.d / 2.0, b_.w, b_.rot};
      case 1:
        return {-az_, b_.d / 2.0, b_.w, b_.rot + std::numbers::pi};
      case 2:
        // A quarter turn more carries the depth direction onto the width direction. This side runs
        // along the building's depth, so the two measures swap places.
        return {ax_, b_.w / 2.0, b_.d, b_.rot + half_pi};
      default:
        return {-ax_, b_.w / 2.0, b_.d, b_.rot - half_pi};
    }
  }
  glm::dvec3 outside(const Face& f, double beyond, double y) const {
    return glm::dvec3(b_.x, y, b_.z) + f.dir * (f.out + beyond);
  }

  void podium() {
    if (tier_ < 1 || b_.h <= 30.0 || area_ <= 360.0 || look_.style == 4 || rh(111) >= 0.72) return;
    // The height check above keeps the upper limit over 6.6, so it cannot fall below the lower
    // limit of 6, which std::clamp requires. A 40 m building is limited to 8.8.
    const double height = std::clamp(6.0 + 6.0 * rh(112), 6.0, std::min(11.0, 0.22 * b_.h));
    const double pw = b_.w + 2.0 + 1.4 * rh(113);
    const double pd = b_.d + 2.0 + 1.4 * rh(114);
    chunk_.bld.box({b_.x, base_ + height / 2.0, b_.z}, {pw, height, pd}, b_.rot, coding_);
    ++boxes_;
    // The slab reaches from 0.01 below the podium's top to 0.45 above it, which leaves no gap.
    part(at(0.0, base_ + height + 0.22, 0.0), {pw + 1.2, 0.46, pd + 1.2}, trim_);
  }

  // Puts a ledge at each setback and records the size of the top. A building 100 m high and 20 m
  // wide gets one ledge near 80 m and a top 15.6 m wide. The shell's own boxes come from tiers(),
  // so the fractions in both places have to agree.
  void tier_trims() {
    if (b_.h > 110.0) {
      part(at(0.0, base_ + 0.72 * b_.h + 0.24, 0.0), {b_.w + 1.1, 0.6, b_.d + 1.1}, trim_);
      part(at(0.0, base_ + 0.88 * b_.h + 0.24, 0.0), {0.78 * b_.w + 1.1, 0.6, 0.78 * b_.d + 1.1}, trim_);
      top_w_ = 0.56 * b_.w;
      top_d_ = 0.56 * b_.d;
    } else if (b_.h > 55.0) {
      part(at(0.0, base_ + 0.8 * b_.h + 0.22, 0.0), {b_.w + 1.0, 0.56, b_.d + 1.0}, trim_);
      top_w_ = 0.78 * b_.w;
      top_d_ = 0.78 * b_.d;
    }
  }

  void cornice() {
    const int s = look_.style;
    if (tier_ < 1 || !(s == 1 || s == 3 || s == 4)) return;
    part(at(0.0, roof_ - 0.34, 0.0), {top_w_ + 1.0, 0.82, top_d_ + 1.0}, trim_);
  }

  void parapet() {
    const bool wanted = tier_ == 2 || (tier_ == 1 && (b_.h >= 40.0 || rh(101) < 0.62));
    if (!wanted || top_w_ <= 3.2 || top_d_ <= 3.2) return;
    const double height = 0.9 + 0.8 * rh(102);
    const glm::vec4 color = plain_ ? METAL : trim_;
    const double y = roof_ + height / 2.0;
    for (const double side : {1.0, -1.0}) {
      // The offset is half the wall's thickness, which sets its outer face flush with the roof
      // edge.
      part(at(0.0, y, side * (top_d_ / 2.0 - 0.16)), {top_w_, height, 0.32}, color);
    }
    for (const double side : {1.0, -1.0}) {
      // Shortened so that the ends stop inside the other two walls: on a depth of 10 they reach
      // 4.84, within the wall from 4.68 to 5.
      part(at(side * (top_w_ / 2.0 - 0.16), y, 0.0), {0.32, height, top_d_ - 0.32}, color);
    }
  }

  void corner_posts() {
    if (tier_ < 1 || !plain_ || b_.h < 20.0 || b_.h > 90.0 || rh(103) >= 0.72) return;
    const double a = top_w_ / 2.0 - 0.15;
    const double d = top_d_ / 2.0 - 0.15;
    for (const double sa : {1.0, -1.0}) {
      for (const double sd : {1.0, -1.0}) {
        part(at(sa * a, base_ + b_.h / 2.0, sd * d), {0.42, b_.h, 0.42}, rgb(0.14, 0.15, 0.17));
      }
    }
  }

  void canopy() {
    if (tier_ < 1 || b_.h < 24.0 || area_ < 250.0 || rh(104) >= 0.58) return;
    const Face f = face(rh(106));
    const glm::vec4 color = plain_ ? rgb(0.1, 0.11, 0.12) : rgb(0.16, 0.15, 0.13);
    // The centre lies half the depth of 2.2 beyond the face, so the back edge touches the wall. A
    // face 12 m wide gets 5.04 m of canopy, and one of 30 m is held at 8.
    slab(outside(f, 1.1, base_ + 4.0), {std::clamp(0.42 * f.width, 3.6, 8.0), 0.32, 2.2}, f.yaw, color);
  }

  void awning() {
    if (b_.h > 40.0 || area_ < 110.0 || look_.style == 0 || rh(107) >= 0.26) return;
    const Face f = face(rh(108));
    const double pick = rh(109);
    // Tested from the highest limit down, so a pick of 0.5 takes the second colour.
    const glm::vec4 color = pick > 0.72   ? rgb(0.07, 0.19, 0.14)
                            : pick > 0.45 ? rgb(0.36, 0.27, 0.1)
                            : pick > 0.28 ? rgb(0.1, 0.14, 0.24)
                                          : rgb(0.3, 0.08, 0.07);
    slab(outside(f, 0.75, base_ + 3.55), {std::clamp(0.55 * f.width, 3.2, 7.5), 0.28, 1.5}, f.yaw, color);
  }

  void fire_escape() {
    const int s = look_.style;
    if (!(s == 1 || s == 3 || s == 4) || b_.h < 14.0 || b_.h > 70.0 || area_ < 150.0 || rh(105) >= 0.16)
      return;
    const Face f = face(rh(110));
    const int floors = std::clamp(static_cast<int>(b_.h / 7.0), 2, 4);
    const double width = std::min(3.4, 0.42 * f.width);
    const glm::vec4 color = rgb(0.065, 0.065, 0.075);
    for (int k = 0; k < floors; ++k) {
      const double y = base_ + 7.2 + 4.2 * k;
      if (y > base_ + b_.h - 1.2) break;
      slab(outside(f, 0.95, y), {width, 0.16, 1.15}, f.yaw, color);
      slab(outside(f, 1.45, y + 0.55), {width, 0.12, 0.12}, f.yaw, color);
    }
    const double span = 4.2 * (floors - 1);
    // The upright runs from 7.25 above the base, beside the lowest platform, to 0.35 above the
    // highest one's level plus 1.2 for any number of floors.
    slab(outside(f, 1.35, base_ + 8.0 + span / 2.0), {0.16, span + 1.5, 0.16}, f.yaw, color);
  }

  static glm::vec4 grey(double g) { return rgb(g, 0.98 * g, 0.95 * g); }

  void roof_gear(double water_tower_prob) {
    if (b_.h < 14.0 || b_.h > 330.0 || area_ < 80.0) return;
    if (tier_ >= 1 && b_.h >= 26.0 && area_ >= 200.0 && rh(120) < 0.58) {
      const glm::dvec3 size(4.0 + 4.0 * rh(121), 2.6 + 1.8 * rh(123), 4.0 + 4.0 * rh(122));
      // The range leaves 0.75 m to the roof edge: a 6 m box on a 20 m top moves up to 6.25 m from
      // the middle. On a roof too small for that the range is zero and the box stays centred.
      const double a = (rh(124) - 0.5) * std::max(0.0, top_w_ - size.x - 1.5);
      const double d = (rh(125) - 0.5) * std::max(0.0, top_d_ - size.z - 1.5);
      part(at(a, roof_ + size.y / 2.0, d), size, grey(0.44 + 0.16 * rh(126)));
    }
    int plant_boxes = 1;
    if (tier_ >= 1 && rh(1) > 0.35) plant_boxes = 2;
    if (tier_ == 2 && area_ >= 650.0) plant_boxes = 3;
    for (int j = 0; j < plant_boxes; ++j) {
      // Each property has its own block of ten keys, so the three boxes at most never share a
      // number.
      const glm::dvec3 size(1.3 + 2.6 * rh(30 + j), 1.0 + 2.2 * rh(50 + j), 1.3 + 2.6 * rh(40 + j));
      const double a = (rh(10 + j) - 0.5) * std::max(1.0, 0.55 * top_w_);
      const double d = (rh(20 + j) - 0.5) * std::max(1.0, 0.55 * top_d_);
      part(at(a, roof_ + size.y / 2.0 - 0.3, d), size, grey(0.48 + 0.2 * rh(60 + j)));
    }
    if (tier_ >= 1 && rh(130) < 0.42) {
      const double a = (rh(131) - 0.5) * std::max(1.0, 0.5 * top_w_);
      const double d = (rh(132) - 0.5) * std::max(1.0, 0.5 * top_d_);
      cylinder(at(a, roof_, d), 1.2 + 1.6 * rh(133), 0.45, 0.4, 6, rgb(0.36, 0.37, 0.39),
               rgb(0.42, 0.43, 0.45));
    }
    if (b_.h <= 40.0 && area_ >= 130.0 && rh(140) < 0.1) {
      for (int p = 0; p < 2; ++p) {
        // Two panels use keys 141 to 144. A third would reuse 143, tying its place to that of the
        // first.
        const double a = (rh(141 + p) - 0.5) * std::max(1.0, 0.5 * top_w_);
        const double d = (rh(143 + p) - 0.5) * std::max(1.0, 0.5 * top_d_);
        part(at(a, roof_ + 0.18, d), {2.8, 0.12, 1.8}, rgb(0.07, 0.1, 0.17));
      }
    }
    if (b_.h >= 20.0 && b_.h < 110.0 && area_ > 150.0 && rh(70) < water_tower_prob) water_tower();
    if (b_.h > 100.0 || (b_.h > 55.0 && rh(80) < 0.06)) {
      // The mast grows with the building, 20.8 m at 120 m, until the limit of 46 at 300 m.
      const double height = std::clamp(0.14 * b_.h + 4.0, 6.0, 46.0);
      const double m = 0.7 + 0.6 * rh(81);
      const glm::vec4 steel = rgb(0.55, 0.56, 0.58);
      cylinder(at(0.0, roof_, 0.0), height, 0.85 * m, 0.08, 4, steel, lightened(steel, 0.1f), false);
    }
  }

  void water_tower() {
    // The full width is used even on a stepped roof, but the shift is at most 0.21 of it, inside
    // the 0.39 that half a narrowed top still has at these heights.
    const double a = (rh(71) - 0.5) * 0.42 * b_.w;
    const double d = (rh(72) - 0.5) * 0.42 * b_.d;
    const double s = 0.78 + 0.42 * rh(73);
    const double yaw = 2.0 * std::numbers::pi * rh(74);
    const glm::vec4 wood = rgb(0.37, 0.26, 0.18);
    // The parts stack from the roof up: the stand to 1.8, the tank to 4.8 and the pointed cover to
    // 6.0.
    slab(at(a, roof_ + 0.9, d), {2.3 * s, 1.8, 2.3 * s}, yaw, darkened(rgb(0.24, 0.24, 0.25), 0.15f));
    cylinder(at(a, roof_ + 1.8, d), 3.0, 1.55 * s, 1.5 * s, 8, wood, lightened(wood, 0.08f));
    cylinder(at(a, roof_ + 4.8, d), 1.2, 1.72 * s, 0.06, 8, darkened(wood, 0.22f), lightened(wood, 0.05f));
  }

  BakeChunk& chunk_;
  BuildingRecord b_;
  double base_ = 0.0;
  ShellLook look_;
  ShellCoding coding_;
  glm::dvec3 ax_{1.0, 0.0, 0.0};
  glm::dvec3 az_{0.0, 0.0, 1.0};
  double area_ = 0.0;
  double roof_ = 0.0;
  double top_w_ = 0.0;
  double top_d_ = 0.0;
  int tier_ = 0;
  bool plain_ = false;
  glm::vec4 trim_{0.0f};
  int boxes_ = 0;
};

}  // namespace

int bake_building(BakeChunks& chunks, const MapData& map, int index, const CityBakeStyle& style,
                  bool fire_escapes) {
  const BuildingRecord b = building_record(map, index);
  // Low buildings leave before the Dresser is made, since its constructor already changes the
  // chunk's props.
  if (b.h <= MIN_SHELL_HEIGHT) return 0;
  // The centre picks the chunk, so a building across a border goes whole into one chunk.
  Dresser dresser(chunks.at(b.x, b.z), map, index, style);
  return dresser.dress(fire_escapes, style.water_tower_prob);
}

}  // namespace quarn
