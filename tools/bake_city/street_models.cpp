/*
 * Builds the street models from plain boxes, cylinders and spheres added straight to a chunk's
 * builders. Props go through a Frame, which turns offsets in the model's own axes into chunk
 * points; street trees have no yaw and add to the tree builder directly. Variants come from the
 * caller's picks between 0 and 1, and the constructor settles the palette, so equal arguments give
 * equal geometry. The class keeps no other state and does not count what it builds.
 */
#include "street_models.h"

#include <cmath>

#include "city_bake_style.h"

namespace quarn {
namespace {

// A model's own frame at a point: offsets along forward and side, heights above the point.
struct Frame {
  // Borrowed: a Frame lives only within one model call.
  BakeChunk& chunk;
  glm::dvec3 at;
  double yaw;
  // Derived from the members above in declaration order, so yaw has to stay before forward and
  // forward before side. At yaw 0, forward is +z and side is +x.
  glm::dvec3 forward{std::sin(yaw), 0.0, std::cos(yaw)};
  glm::dvec3 side{forward.z, 0.0, -forward.x};

  // Offsets are added in world space in double precision, before the chunk makes the point local.
  glm::vec3 point(double along, double up, double across = 0.0) const {
    return chunk.local(at + forward * along + side * across + glm::dvec3(0.0, up, 0.0));
  }
  // A box of (across, height, along forward) centred `up` above the point.
  void box(const glm::dvec3& size, double up, const glm::vec4& color, double along = 0.0,
           double across = 0.0) const {
    // The centre is turned by the frame's axes, but the box's own edges need the yaw as well to
    // stay in line with the rest of the model.
    chunk.props.add_box(point(along, up, across), glm::vec3(size),
                        MeshBuilder::yaw_rotation(static_cast<float>(yaw)), color);
  }
  // An upright cylinder or cone between two heights, so it needs no yaw of its own; r0 is the
  // radius at the lower end and r1 at the upper.
  void cylinder(double from, double to, double r0, double r1, int sides, const glm::vec4& color,
                const glm::vec4& top, bool caps = true, double along = 0.0) const {
    chunk.props.add_cylinder(point(along, from), point(along, to), static_cast<float>(r0),
                             static_cast<float>(r1), sides, color, top, caps);
  }
};

// One band of a cumulative table, running from the previous bound up to, but not including, its
// own. Bounds must therefore rise, and a colour's share is the difference: 0.36 to 0.56 is 20
// percent of the cars.
struct CarColor {
  double bound;
  glm::vec4 color;
  bool taxi;
};

}  // namespace

// Ids other than manhattan and tokyo take the Other palette, unlike the bake style, where unknown
// ids take the manhattan row.
StreetModels::StreetModels(std::string_view city, glm::vec4 lamp_color)
    : palette_(city == "manhattan" ? Palette::Manhattan
               : city == "tokyo"   ? Palette::Tokyo
                                   : Palette::Other),
      lamp_color_(lamp_color) {}

void StreetModels::lamp(BakeChunk& chunk, const glm::dvec3& at, double yaw) const {
  const Frame f{chunk, at, yaw};
  const glm::vec4 metal = rgb(0.15, 0.16, 0.17);
  f.cylinder(0.0, 7.4, 0.16, 0.11, 6, metal, lightened(metal, 0.12f));
  // The arm spans from 0.025 in front of the pole's axis to 1.925 behind it, so it starts inside
  // the pole.
  f.box({0.15, 0.14, 1.95}, 7.25, metal, -0.95);
  // With the pole 1.85 outside the road edge, as the street pass sets it, the head hangs right
  // above that edge.
  f.box({0.46, 0.16, 0.82}, 7.05, lamp_color_, -1.85);
  f.box({0.44, 0.44, 0.44}, 0.22, rgb(0.2, 0.21, 0.22));
}

void StreetModels::car(BakeChunk& chunk, const glm::dvec3& at, double yaw, double color_pick) const {
  static const CarColor MANHATTAN[] = {
      {0.36, rgb(0.94, 0.71, 0.05), true},  {0.56, rgb(0.075, 0.08, 0.095), false},
      {0.72, rgb(0.76, 0.77, 0.79), false}, {0.86, rgb(0.48, 0.5, 0.54), false},
      {0.94, rgb(0.4, 0.07, 0.07), false},  {2.0, rgb(0.07, 0.12, 0.26), false}};
  static const CarColor TOKYO[] = {
      {0.42, rgb(0.74, 0.75, 0.77), false}, {0.64, rgb(0.075, 0.08, 0.095), false},
      {0.8, rgb(0.45, 0.47, 0.5), false},   {0.9, rgb(0.06, 0.22, 0.13), true},
      {0.96, rgb(0.86, 0.72, 0.1), true},   {2.0, rgb(0.35, 0.07, 0.07), false}};
  static const CarColor OTHER[] = {{0.18, rgb(0.1, 0.1, 0.11), false},  {0.36, rgb(0.76, 0.77, 0.79), false},
                                   {0.54, rgb(0.48, 0.5, 0.54), false}, {0.68, rgb(0.42, 0.08, 0.07), false},
                                   {0.8, rgb(0.07, 0.13, 0.28), false}, {0.9, rgb(0.45, 0.42, 0.35), false},
                                   {2.0, rgb(0.88, 0.78, 0.15), true}};
  // The loop below takes the first band whose bound exceeds the pick: in Manhattan 0.6 passes 0.36
  // and 0.56 and stops at 0.72. The last bound of 2.0 ends the walk for a pick of 1 too. A new
  // table needs such a last band, and the pick must be a number below it.
  const CarColor* bands = palette_ == Palette::Manhattan ? MANHATTAN
                          : palette_ == Palette::Tokyo   ? TOKYO
                                                         : OTHER;
  while (!(color_pick < bands->bound)) ++bands;
  const glm::vec4 body = bands->color;
  const Frame f{chunk, at, yaw};
  f.box({1.86, 0.22, 3.95}, 0.24, rgb(0.045, 0.045, 0.05));
  f.box({1.84, 0.52, 4.25}, 0.62, body);
  // The cabin's underside at 0.81 is sunk into the body, whose top is at 0.88, so no gap shows.
  f.box({1.64, 0.46, 2.15}, 1.04, darkened(body, 0.08f), -0.22);
  // The glass is 0.04 wider than the cabin but shorter and lower, so it shows as side windows 0.02
  // proud of the paint and stays hidden at front and back.
  f.box({1.68, 0.26, 1.55}, 1.04, rgb(0.06, 0.085, 0.115), -0.22);
  // Lights reach a little past the body's ends at 2.125 either way; flush or further in, they
  // would vanish or flicker.
  f.box({1.62, 0.16, 0.08}, 0.58, rgb(0.95, 0.9, 0.72), 2.1);
  f.box({1.62, 0.14, 0.08}, 0.62, rgb(0.62, 0.07, 0.05), -2.12);
  if (bands->taxi) f.box({0.58, 0.14, 0.26}, 1.35, rgb(0.95, 0.9, 0.62), -0.15);
}

void StreetModels::furniture(BakeChunk& chunk, const glm::dvec3& at, double yaw, double kind_pick,
                             double q) const {
  enum Kind { Hydrant, Bin, NewsBoxes, Bench, Bollards, Mailbox, Vending, Planter, Shelter };
  struct Band {
    double bound;
    Kind kind;
  };
  static const Band TOKYO[] = {{0.32, Vending},  {0.5, Bin},     {0.64, Mailbox},
                               {0.78, Bollards}, {0.9, Planter}, {2.0, Shelter}};
  // Bounds work as in the car tables. Hydrants, news boxes and benches occur only here, vending
  // machines only in the Tokyo table.
  static const Band GENERAL[] = {{0.2, Hydrant},  {0.36, Bin},    {0.52, NewsBoxes}, {0.68, Bench},
                                 {0.8, Bollards}, {0.9, Mailbox}, {0.96, Planter},   {2.0, Shelter}};
  const Band* band = palette_ == Palette::Tokyo ? TOKYO : GENERAL;
  while (!(kind_pick < band->bound)) ++band;
  const Frame f{chunk, at, yaw};
  switch (band->kind) {
    case Hydrant: {
      const glm::vec4 c = q < 0.5 ? rgb(0.58, 0.09, 0.07) : rgb(0.72, 0.56, 0.1);
      f.cylinder(0.0, 0.78, 0.16, 0.18, 6, c, lightened(c, 0.1f));
      // The cap starts at radius 0.2 on a body ending at 0.18, which leaves a small lip before it
      // tapers.
      f.cylinder(0.78, 0.98, 0.2, 0.13, 6, lightened(c, 0.05f), lightened(c, 0.18f));
      break;
    }
    case Bin: {
      const glm::vec4 c = q < 0.5 ? rgb(0.1, 0.2, 0.15) : rgb(0.16, 0.17, 0.19);
      f.cylinder(0.0, 0.92, 0.3, 0.34, 8, c, lightened(c, 0.1f));
      f.cylinder(0.92, 1.02, 0.37, 0.31, 8, lightened(c, 0.12f), lightened(c, 0.2f));
      break;
    }
    case NewsBoxes: {
      static const glm::vec4 COLORS[] = {rgb(0.1, 0.24, 0.52), rgb(0.58, 0.1, 0.08), rgb(0.78, 0.62, 0.1),
                                         rgb(0.1, 0.34, 0.2)};
      // Two boxes for q below 0.5 and three above; only q of exactly 1 gives four.
      const int boxes = 2 + static_cast<int>(2.0 * q);
      for (int j = 0; j < boxes; ++j) {
        const double along = (j - 0.5) * 0.58;
        // The start colour depends on q and the index moves on by one per box, so neighbours
        // differ: q = 0.5 starts at 3 and then takes 0 and 1.
        f.box({0.5, 1.12, 0.46}, 0.62, COLORS[(j + static_cast<int>(7.0 * q)) % 4], along);
        f.box({0.36, 0.5, 0.04}, 0.72, rgb(0.82, 0.83, 0.84), along, 0.24);
      }
      break;
    }
    case Bench: {
      const glm::vec4 wood = rgb(0.22, 0.15, 0.1);
      f.box({1.8, 0.12, 0.56}, 0.5, wood);
      // The backrest stands at the rear edge of the seat, so a sitter looks along forward.
      f.box({1.8, 0.48, 0.1}, 0.82, wood, -0.26);
      f.box({1.5, 0.08, 0.45}, 0.24, rgb(0.11, 0.12, 0.13));
      break;
    }
    case Bollards:
      for (const double along : {-0.8, 0.0, 0.8}) {
        f.cylinder(0.0, 0.95, 0.13, 0.13, 6, rgb(0.2, 0.21, 0.23), rgb(0.3, 0.31, 0.33), false, along);
      }
      break;
    case Mailbox: {
      const glm::vec4 c = palette_ == Palette::Manhattan ? rgb(0.09, 0.18, 0.42)
                          : palette_ == Palette::Tokyo   ? rgb(0.55, 0.08, 0.08)
                                                         : rgb(0.12, 0.2, 0.16);
      f.box({0.62, 1.12, 0.58}, 0.62, c);
      // The lid spans 1.18 to 1.30 and rests exactly on the body's top, 0.62 + 0.56 = 1.18.
      f.box({0.66, 0.12, 0.62}, 1.24, lightened(c, 0.14f));
      break;
    }
    case Vending: {
      static const glm::vec4 COLORS[] = {rgb(0.78, 0.79, 0.82), rgb(0.62, 0.1, 0.09), rgb(0.1, 0.24, 0.55),
                                         rgb(0.1, 0.38, 0.22), rgb(0.82, 0.66, 0.12)};
      // The modulo keeps q of exactly 1 inside the table: index 5 becomes 0.
      f.box({1.0, 1.9, 0.74}, 0.96, COLORS[static_cast<int>(5.0 * q) % 5]);
      f.box({0.86, 1.05, 0.05}, 1.12, rgb(0.92, 0.95, 0.98), 0.0, 0.39);
      f.box({0.78, 0.32, 0.05}, 0.46, rgb(0.08, 0.09, 0.11), 0.0, 0.39);
      break;
    }
    case Planter:
      f.box({1.45, 0.56, 1.45}, 0.28, rgb(0.34, 0.33, 0.31));
      // The shrub's lowest point, 0.96 - 0.48 = 0.48, lies below the box's top at 0.56, so it
      // seems to grow out of it.
      chunk.props.add_sphere(f.point(0.0, 0.96), {0.62f, 0.48f, 0.62f}, 3, 6, rgb(0.1, 0.22, 0.1),
                             rgb(0.16, 0.3, 0.13));
      break;
    case Shelter: {
      const glm::vec4 frame = rgb(0.12, 0.13, 0.15);
      f.box({4.2, 0.14, 1.55}, 2.55, frame);
      for (const double along : {-1.9, 1.9}) {
        f.box({0.12, 2.6, 1.4}, 1.3, lightened(frame, 0.08f), along);
        f.box({0.05, 1.9, 1.2}, 1.45, rgb(0.32, 0.42, 0.48), along);
      }
      f.box({3.2, 0.1, 0.42}, 0.52, rgb(0.2, 0.21, 0.22), 0.0, -0.36);
      f.box({3.8, 0.62, 0.06}, 2.2, rgb(0.08, 0.14, 0.24), 0.0, 0.66);
      break;
    }
  }
}

void StreetModels::street_tree(BakeChunk& chunk, const glm::dvec3& at, double c, double tint) const {
  // The tint is applied to red, green and blue only, so alpha stays 1. The bark is left untinted.
  const auto tinted = [tint](double r, double g, double b) { return rgb(r * tint, g * tint, b * tint); };
  const auto local = [&](double x, double y, double z) { return chunk.local(at + glm::dvec3(x, y, z)); };
  const auto f = [](double v) { return static_cast<float>(v); };
  const glm::vec4 bark = rgb(0.25, 0.2, 0.15);
  // The trunk ends at 4.4 times the scale, inside the crown that starts at 5.8 - 2.7 = 3.1 times
  // the scale, so it goes without caps.
  chunk.trees.add_cylinder(local(0, 0, 0), local(0, 4.4 * c, 0), f(0.3 * c), f(0.16 * c), 5, bark,
                           lightened(bark, 0.1f), false);
  const glm::vec4 low = tinted(0.08, 0.19, 0.08);
  const glm::vec4 high = tinted(0.2, 0.36, 0.15);
  chunk.trees.add_sphere(local(0, 5.8 * c, 0), glm::vec3(f(2.5 * c), f(2.7 * c), f(2.5 * c)), 3, 5, low,
                         high);
  // Smaller, lower, darker and coarser than the main crown. Its offset is not turned, so it sits
  // toward +x and +z on all street trees.
  chunk.trees.add_sphere(local(0.9 * c, 4.9 * c, 0.6 * c), glm::vec3(f(1.8 * c), f(1.7 * c), f(1.8 * c)), 2,
                         4, darkened(low, 0.05f), darkened(high, 0.03f));
}

}  // namespace quarn
