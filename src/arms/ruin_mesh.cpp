/*
 * Turns one destroyed building into a heap of coloured boxes joined in a single mesh.
 * build_ruin_mesh first draws the values shared by the heap (tint, height, wall thickness), then
 * one function after another adds its kind of piece. They all work through one RuinPieces, which
 * holds the random generator, the building's frame and the mesh builder. Because the pieces take
 * their numbers from that generator in turn, adding, dropping or moving a single draw changes the
 * pieces that follow it.
 */
#include "arms/ruin_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/rng.h"
#include "sim/footprint.h"

namespace quarn {
namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
const glm::vec3 DEFAULT_FACADE(0.64f, 0.62f, 0.58f);

// Linear mix: t = 0 keeps `color`, t = 1 gives `toward`. t is not clamped, so callers pass a share
// from 0 to 1.
glm::vec3 blended(const glm::vec3& color, const glm::vec3& toward, double t) {
  return color * static_cast<float>(1.0 - t) + toward * static_cast<float>(t);
}

glm::vec3 scaled(const glm::vec3& color, double k) {
  return color * static_cast<float>(k);
}

// A turn about the vertical in the footprint's sense: own +x goes to (cos a, 0, sin a).
glm::mat3 turn(double angle) {
  // yaw_rotation turns the other way, hence the minus; without it the boxes would turn against
  // their footprint.
  return MeshBuilder::yaw_rotation(static_cast<float>(-angle));
}

// A turn about the piece's own x axis.
glm::mat3 tilt(double angle) {
  const auto c = static_cast<float>(std::cos(angle));
  const auto s = static_cast<float>(std::sin(angle));
  // glm takes columns, so these are the images of the axes: own +y goes to (0, c, s), and a
  // positive angle leans the top toward +z.
  return {glm::vec3(1, 0, 0), glm::vec3(0, c, s), glm::vec3(0, -s, c)};
}

// A turn about the piece's own z axis.
glm::mat3 roll(double angle) {
  const auto c = static_cast<float>(std::cos(angle));
  const auto s = static_cast<float>(std::sin(angle));
  return {glm::vec3(c, s, 0), glm::vec3(-s, c, 0), glm::vec3(0, 0, 1)};
}

// The three colours of one piece, RGB, with the piece's material code.
struct PieceColors {
  glm::vec3 side;
  std::optional<glm::vec3> top;  // absent: the builder's own lighter side colour
  std::optional<glm::vec3> bottom;
  float code = RuinMesh::STRUCTURE_CODE;
};

// Draws and boxes of one ruin, positions given in the building's frame.
class RuinPieces {
 public:
  explicit RuinPieces(const RuinBuilding& building)
      : frame_(FootprintFrame::of(building.x, building.z, building.rot)),
        rot_(building.rot),
        base_(building.ground_y - 0.9) {
    // The sum is signed because coordinates may be negative; the cast to unsigned then wraps a
    // negative sum in a defined way. Index 2 at x = 10.5, z = -3.2 gives 7919 + 7142 + 136 - 22 =
    // 15175.
    const std::int64_t seed = 7919 + 3571 * static_cast<std::int64_t>(building.index) +
                              static_cast<std::int64_t>(std::trunc(13.0 * building.x)) +
                              static_cast<std::int64_t>(std::trunc(7.0 * building.z));
    rng_.seed(static_cast<std::uint64_t>(seed));
  }

  // A uniform draw in [from, to).
  double uniform(double from, double to) { return from + (to - from) * static_cast<double>(rng_.randf()); }
  // A uniform draw in [0, 1).
  double chance() { return static_cast<double>(rng_.randf()); }

  double base() const { return base_; }

  // A box at (lx, lz) of the building's frame, centre height y above sea level, turned by `local_turn`
  // (measured from the building's axes) after its own `shape` (tilt and roll).
  void box(double lx, double lz, double y, const glm::vec3& size, double local_turn, const glm::mat3& shape,
           const PieceColors& colors) {
    // The product applies `shape` first and the turn about the vertical last, so a tilt follows
    // the piece's own axes.
    world_box(lx, lz, y, size, turn(rot_ + local_turn) * shape, colors);
  }

  // A box at (lx, lz) of the building's frame with its whole rotation in world axes.
  void world_box(double lx, double lz, double y, const glm::vec3& size, const glm::mat3& rotation,
                 const PieceColors& colors) {
    const GroundPoint at = frame_.to_world(lx, lz);
    const glm::vec3 centre(static_cast<float>(at.x), static_cast<float>(y), static_cast<float>(at.z));
    const auto with_code = [&](const std::optional<glm::vec3>& color) {
      // Vertex alpha carries the material code, so a given colour gets it here; an absent one
      // becomes the builder's marker for a derived colour.
      return color ? glm::vec4(*color, colors.code) : MeshBuilder::DERIVED_COLOR;
    };
    builder_.add_box(centre, size, rotation, glm::vec4(colors.side, colors.code), with_code(colors.top),
                     with_code(colors.bottom));
    // The count can reach 40 wall boxes, 3 slabs, 16 for cores with their bars, 16 pads, 88 debris
    // pieces and 7 loose bars: exactly RuinMesh::MAX_BOXES = 170. Raising a limit in a function
    // below breaks that sum.
    ++boxes_;
  }

  RuinMesh finish() const { return {builder_.build_mesh(), boxes_}; }

 private:
  FootprintFrame frame_;
  double rot_;
  double base_;
  Rng rng_;
  MeshBuilder builder_;
  int boxes_ = 0;
};

glm::vec3 f3(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

double ruin_height(RuinPieces& pieces, double h) {
  if (h >= 10.0) {
    // The share has its own statement because C++ does not fix the order of two calls within one
    // sum. h = 30 with share 0.14 and 1.5 added gives 5.7; h = 10 can give 1.6, raised to 3, and h
    // = 100 up to 21.2, cut to 14.
    const double share = pieces.uniform(0.09, 0.19);
    return std::clamp(h * share + pieces.uniform(0.7, 2.2), 3.0, 14.0);
  }
  if (h >= 5.0) return pieces.uniform(1.6, 3.4);
  return pieces.uniform(0.8, 1.8);
}

struct RuinParams {
  double w = 0.0;
  double d = 0.0;
  double h = 0.0;
  glm::vec3 facade;
  glm::vec3 tint;       // concrete
  double height = 0.0;  // of the heap
  double wall = 0.0;    // thickness
};

// Cuts each footprint edge into n equal parts; a part gets one standing box and often a smaller
// one on top.
void add_wall_stubs(RuinPieces& pieces, const RuinParams& ruin) {
  struct Side {
    double cx, cz, length;
    bool along_z;
  };
  const Side sides[] = {{0.0, -ruin.d / 2, ruin.w, false},
                        {0.0, ruin.d / 2, ruin.w, false},
                        {-ruin.w / 2, 0.0, ruin.d, true},
                        {ruin.w / 2, 0.0, ruin.d, true}};
  const double b = pieces.base();
  for (const Side& side : sides) {
    if (side.length < 1.0) continue;
    // Length 12 with a draw of 4.8 gives ceil(2.5) = 3 stubs of 4. The upper clamp makes long
    // edges get wider stubs instead of more boxes.
    const int n = std::clamp(static_cast<int>(std::ceil(side.length / pieces.uniform(3.2, 5.4))), 2, 5);
    const double s = side.length / n;
    const double ax = side.along_z ? 0.0 : 1.0;
    const double az = side.along_z ? 1.0 : 0.0;
    for (int k = 0; k < n; ++k) {
      if (pieces.chance() < 0.08) continue;
      // Centre of part k, measured from the middle of the edge: length 12 in 3 parts gives -4, 0
      // and 4.
      const double along = -side.length / 2 + (k + 0.5) * s;
      double sh = ruin.height * pieces.uniform(0.55, 1.0);
      if (pieces.chance() < 0.22) sh *= 0.45;
      const double sw = s * pieces.uniform(0.78, 1.02);
      const double th = ruin.wall * pieces.uniform(0.75, 1.25);
      const glm::vec3 shade = scaled(ruin.tint, pieces.uniform(0.86, 1.16));
      const glm::vec3 c = blended(shade, {0.2f, 0.17f, 0.15f}, pieces.uniform(0.0, 0.3));
      // A stub's width lies along its own x axis, so an edge running along z needs a quarter turn.
      const double yaw = (side.along_z ? std::numbers::pi / 2 : 0.0) + pieces.uniform(-0.05, 0.05);
      pieces.box(side.cx + ax * along, side.cz + az * along, b + sh / 2, f3(sw, sh, th), yaw, glm::mat3(1.0f),
                 {c, c * glm::vec3(0.88f, 0.86f, 0.84f), c * glm::vec3(0.55f, 0.52f, 0.5f)});
      if (pieces.chance() < 0.8) {
        // The cap stays within the stub's length: the shift is at most 0.25 sw and half the cap at
        // most 0.24 sw, together less than the 0.5 sw to the stub's end.
        const double cap_h = pieces.uniform(0.12, 0.3) * sh;
        const double cap_w = pieces.uniform(0.22, 0.48) * sw;
        const double shift = along + pieces.uniform(-sw / 4, sw / 4);
        pieces.box(side.cx + ax * shift, side.cz + az * shift, b + sh + cap_h / 2,
                   f3(cap_w, cap_h, 0.66 * th), yaw, glm::mat3(1.0f),
                   {c * glm::vec3(0.82f, 0.79f, 0.76f), std::nullopt, std::nullopt});
      }
    }
  }
}

void add_fallen_slabs(RuinPieces& pieces, const RuinParams& ruin) {
  // Buildings under 5 high leave heaps of at most 1.8 and get one slab; those from 10 up leave at
  // least 3 and get three. Between them the drawn height decides.
  const int count = ruin.height > 2.2 ? 3 : 1;
  for (int i = 0; i < count; ++i) {
    const double sx = pieces.uniform(0.32, 0.68) * ruin.w;
    const double sz = pieces.uniform(0.32, 0.62) * ruin.d;
    const double lx = pieces.uniform(-0.16 * ruin.w, 0.16 * ruin.w);
    const double lz = pieces.uniform(-0.16 * ruin.d, 0.16 * ruin.d);
    double pitch = pieces.uniform(0.12, 0.52);
    // The sign is drawn apart from the size, so a slab tilts by at least 0.12 one way or the other
    // and does not lie flat.
    if (pieces.chance() >= 0.5) pitch = -pitch;
    const double yaw = pieces.uniform(-0.4, 0.4);
    const double y = pieces.base() + std::max(0.8, ruin.height * pieces.uniform(0.5, 0.95));
    const glm::vec3 c = scaled(ruin.tint, pieces.uniform(0.62, 0.86));
    pieces.box(lx, lz, y, f3(sx, 0.42, sz), yaw, tilt(pitch),
               {c, c * glm::vec3(0.9f, 0.88f, 0.86f), c * glm::vec3(0.55f, 0.53f, 0.51f)});
  }
}

void add_cores(RuinPieces& pieces, const RuinParams& ruin) {
  if (ruin.h < 16.0) return;
  const double core_top = std::clamp(ruin.height * pieces.uniform(1.15, 1.55), 3.2, 16.0);
  // chance() stays below 1, so floor gives 0, 1 or 2 and the count is 2 to 4.
  const int count = 2 + static_cast<int>(std::floor(3.0 * pieces.chance()));
  const double b = pieces.base();
  for (int i = 0; i < count; ++i) {
    const double lx = pieces.uniform(-0.18 * ruin.w, 0.18 * ruin.w);
    const double lz = pieces.uniform(-0.18 * ruin.d, 0.18 * ruin.d);
    const double sx = pieces.uniform(1.3, 3.0);
    const double sz = pieces.uniform(1.3, 3.0);
    const double height = pieces.uniform(0.55, 1.0) * core_top;
    const glm::vec3 c = blended(scaled(ruin.tint, pieces.uniform(0.58, 0.85)), {0.14f, 0.12f, 0.11f}, 0.32);
    const double yaw = pieces.uniform(-0.16, 0.16);
    pieces.box(lx, lz, b + height / 2, f3(sx, height, sz), yaw, glm::mat3(1.0f),
               {c, c * glm::vec3(0.85f, 0.83f, 0.81f), c * glm::vec3(0.6f, 0.58f, 0.56f)});
    for (int bar = 0; bar < 3; ++bar) {
      const double length = pieces.uniform(1.2, 3.8);
      const double fx = lx + pieces.uniform(-0.3, 0.3) * sx;
      const double fz = lz + pieces.uniform(-0.3, 0.3) * sz;
      const double bar_turn = pieces.uniform(-0.6, 0.6);
      const double bar_tilt = pieces.uniform(-0.7, 0.7);
      // The bar's turn ignores the building's rotation, hence world_box. With the centre 0.32 of
      // the length above the core, an upright bar has 0.18 of it below the top. At a tilt of 0.7
      // half the bar still spans about 0.38 in height, so its lower end stays below the top.
      pieces.world_box(
          fx, fz, b + height + 0.32 * length, f3(0.13, length, 0.13), turn(bar_turn) * tilt(bar_tilt),
          {{0.26f, 0.17f, 0.11f}, glm::vec3(0.22f, 0.14f, 0.09f), glm::vec3(0.14f, 0.09f, 0.06f)});
    }
  }
}

void add_rubble_pads(RuinPieces& pieces, const RuinParams& ruin) {
  // A width of 20 gives ceil(3.08) = 4 cells of 5; a width of 60 also stops at 4, with cells of
  // 15.
  const int nx = std::clamp(static_cast<int>(std::ceil(ruin.w / 6.5)), 1, 4);
  const int nz = std::clamp(static_cast<int>(std::ceil(ruin.d / 6.5)), 1, 4);
  const double cell_x = ruin.w / nx;
  const double cell_z = ruin.d / nz;
  for (int ix = 0; ix < nx; ++ix) {
    for (int iz = 0; iz < nz; ++iz) {
      const double lx = -ruin.w / 2 + (ix + 0.5) * cell_x + pieces.uniform(-0.5, 0.5);
      const double lz = -ruin.d / 2 + (iz + 0.5) * cell_z + pieces.uniform(-0.5, 0.5);
      // Pads are larger than their cells so that they overlap: a cell of 5 gives 8 to 9, while the
      // jitter puts neighbouring centres at most 6 apart.
      const double sx = cell_x * pieces.uniform(1.28, 1.48) + 1.6;
      const double sz = cell_z * pieces.uniform(1.28, 1.48) + 1.6;
      const double height = pieces.uniform(0.75, 1.55);
      const double yaw = pieces.uniform(-0.14, 0.14);
      const double pitch = pieces.uniform(-0.07, 0.07);
      const double pick = pieces.chance();
      // Pale rubble is what remains for picks from 0.82 up. Its shade is drawn even when a branch
      // below replaces it, and that draw counts in the sequence too.
      glm::vec3 c = scaled({0.86f, 0.83f, 0.78f}, pieces.uniform(0.82, 1.04));
      float code = RuinMesh::RUBBLE_CODE;
      if (pick < 0.7) {
        c = scaled({0.66f, 0.64f, 0.6f}, pieces.uniform(0.68, 1.0));
        code = RuinMesh::STRUCTURE_CODE;
      } else if (pick < 0.82) {
        c = scaled({0.4f, 0.37f, 0.34f}, pieces.uniform(0.85, 1.05));
      }
      const double y = pieces.base() + height / 2 + pieces.uniform(0.05, 0.45);
      pieces.box(lx, lz, y, f3(sx, height, sz), yaw, tilt(pitch),
                 {c, c * glm::vec3(0.9f, 0.88f, 0.85f), c * glm::vec3(0.66f, 0.64f, 0.61f), code});
    }
  }
}

glm::vec3 debris_color(RuinPieces& pieces, const RuinParams& ruin) {
  const double pick = pieces.chance();
  if (pick < 0.46) return scaled({0.84f, 0.81f, 0.76f}, pieces.uniform(0.74, 1.0));
  // Of the four cases this one alone shows the building's facade, and with 24 percent of its
  // colour.
  if (pick < 0.74) return scaled(blended(ruin.facade, {0.8f, 0.76f, 0.7f}, 0.76), pieces.uniform(0.78, 1.0));
  if (pick < 0.9) return scaled({0.78f, 0.66f, 0.56f}, pieces.uniform(0.72, 0.98));
  return scaled({0.34f, 0.3f, 0.27f}, pieces.uniform(0.8, 1.1));
}

void add_debris_mound(RuinPieces& pieces, const RuinParams& ruin) {
  const double area = ruin.w * ruin.d;
  // A footprint of 20 by 30 gives 66 pieces, a spill of 3.1 and, with a heap height of 6, a mound
  // of about 4.37. Areas below 144 are raised to 16 pieces, and from 792 up the count stays at 88.
  const int count = std::clamp(static_cast<int>(std::floor(area / 9.0)), 16, 88);
  const double spill = std::clamp(1.6 + 0.05 * std::max(ruin.w, ruin.d), 1.6, 5.8);
  const double mound = std::clamp(0.42 * ruin.height + 0.055 * std::sqrt(area) + 0.5, 0.8, 4.4);
  const double reach_x = ruin.w / 2 + spill;
  const double reach_z = ruin.d / 2 + spill;
  for (int i = 0; i < count; ++i) {
    const double angle = TAU * pieces.chance();
    // The square root spreads the pieces evenly over the ellipse; the plain draw would crowd them
    // at the centre.
    const double radius = std::sqrt(pieces.chance());
    const double lx = std::cos(angle) * radius * reach_x;
    const double lz = std::sin(angle) * radius * reach_z;
    // q falls from 1 at the centre to 0 at the ends of the ellipse's axes. On the diagonal of the
    // rim it is still about 0.29, since the larger of the two shares counts.
    const double q = std::clamp(1.0 - std::max(std::abs(lx) / reach_x, std::abs(lz) / reach_z), 0.0, 1.0);
    const double height = pieces.uniform(0.45, 2.0) * (0.55 + 0.7 * q);
    double width = pieces.uniform(0.65, 2.7);
    if (pieces.chance() >= 0.78) width *= 1.7;
    const double depth = pieces.uniform(0.55, 2.3);
    const double yaw = TAU * pieces.chance();
    const double pitch = pieces.uniform(-0.55, 0.55);
    const double bank = pieces.uniform(-0.45, 0.45);
    // Adding 0.9 undoes the drop of the base, so the mound starts from ground height.
    const double y = pieces.base() + 0.9 + mound * q * pieces.uniform(0.25, 0.85) + 0.42 * height;
    const glm::vec3 c = debris_color(pieces, ruin);
    pieces.box(
        lx, lz, y, f3(width, height, depth), yaw, tilt(pitch) * roll(bank),
        {c, c * glm::vec3(0.92f, 0.9f, 0.88f), c * glm::vec3(0.65f, 0.63f, 0.61f), RuinMesh::RUBBLE_CODE});
  }
}

void add_loose_rebar(RuinPieces& pieces, const RuinParams& ruin) {
  for (int i = 0; i < 7; ++i) {
    const double angle = TAU * pieces.chance();
    const double radius = std::sqrt(pieces.chance()) * 0.85;
    const double length = pieces.uniform(2.0, 5.2);
    const double yaw = TAU * pieces.chance();
    const double pitch = pieces.uniform(0.35, 1.15);
    // A bar's length is its own y axis, so pitch is its lean from the vertical, about 20 to 66
    // degrees.
    pieces.box(std::cos(angle) * ruin.w / 2 * radius, std::sin(angle) * ruin.d / 2 * radius,
               pieces.base() + ruin.height / 2 + 0.9, f3(0.12, length, 0.12), yaw, tilt(pitch),
               {{0.2f, 0.13f, 0.08f}, glm::vec3(0.18f, 0.11f, 0.07f), glm::vec3(0.11f, 0.07f, 0.05f)});
  }
}

}  // namespace

RuinMesh build_ruin_mesh(const RuinBuilding& building) {
  RuinPieces pieces(building);
  RuinParams ruin;
  ruin.w = building.w;
  ruin.d = building.d;
  ruin.h = building.h;
  ruin.facade = building.facade.value_or(DEFAULT_FACADE);
  // The first draw after seeding. Only 18 percent of the facade colour is left in the tint, so
  // ruins look alike but not identical.
  ruin.tint = scaled(blended(ruin.facade, {0.7f, 0.68f, 0.64f}, 0.82), pieces.uniform(0.82, 1.04));
  ruin.height = ruin_height(pieces, building.h);
  ruin.wall = pieces.uniform(0.5, 0.95);

  add_wall_stubs(pieces, ruin);
  add_fallen_slabs(pieces, ruin);
  add_cores(pieces, ruin);
  add_rubble_pads(pieces, ruin);
  add_debris_mound(pieces, ruin);
  add_loose_rebar(pieces, ruin);
  return pieces.finish();
}

}  // namespace quarn
