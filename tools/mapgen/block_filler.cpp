/*
 * Fills one rectangular block with buildings, working in the block's own frame. Towers claim
 * stretches of the frontage first, then one or two rows of ordinary lots fill what is left between
 * them. Everything draws from the same Rng, so adding, removing or reordering a draw changes every
 * building that follows.
 */
#include "block_filler.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

constexpr double PARTY_GAP = 1.0;  // between neighbouring buildings of a row
constexpr double TOWER_MIN_FRONT = 36.0;
constexpr double TOWER_MAX_FRONT = 72.0;

struct Span {
  double from, to;
};

}  // namespace

// One shift is applied to all three channels, which changes brightness more than hue: a shift of 3
// turns (250, 100, 50) into (253, 103, 53). The palette must not be empty, as its size is the
// divisor.
Rgb pick_color(const std::vector<Rgb>& palette, Rng& rng, int jitter) {
  const Rgb base = palette[rng.randi() % palette.size()];
  Rgb out{};
  const int shift = static_cast<int>(rng.randf_range(-1.0f, 1.0f) * static_cast<float>(jitter));
  for (int k = 0; k < 3; ++k)
    out[static_cast<std::size_t>(k)] =
        static_cast<std::uint8_t>(std::clamp(base[static_cast<std::size_t>(k)] + shift, 0, 255));
  return out;
}

void fill_block(MapBuilder& map, Rng& rng, const FootprintFrame& frame, double rot, double length,
                double depth, const BlockLook& look) {
  if (length < look.lot_min || depth < 8.0) return;
  auto place = [&](double lx, double lz, double w, double d, double h) {
    const GroundPoint c = frame.to_world(lx, lz);
    GenBuilding b;
    b.x = c.x;
    b.z = c.z;
    b.w = w;
    b.d = d;
    b.rot = rot;
    b.h = h;
    b.facade = pick_color(look.facades, rng);
    b.roof = pick_color(look.roofs, rng, 6);
    b.style = look.style(h, rng);
    map.add_building(b);
  };

  // Towers first: each takes a wide lot through the whole depth.
  std::vector<Span> towers;
  double cursor = -length / 2;
  while (cursor + TOWER_MIN_FRONT < length / 2) {
    // The height is sampled at the middle of the narrowest possible tower lot, since the real
    // front is drawn only afterwards.
    const GroundPoint probe = frame.to_world(cursor + TOWER_MIN_FRONT / 2, 0);
    const double h = look.height(probe.x, probe.z, rng);
    if (h >= look.tower_height) {
      const double front = std::min(
          length / 2 - cursor, static_cast<double>(rng.randf_range(static_cast<float>(TOWER_MIN_FRONT),
                                                                   static_cast<float>(TOWER_MAX_FRONT))));
      const double d = std::min(depth, 70.0) * rng.randf_range(0.78f, 0.95f);
      place(cursor + front / 2, 0, front - 2 * PARTY_GAP, d, h);
      towers.push_back({cursor, cursor + front});
      cursor += front + rng.randf_range(4.0f, 14.0f);
    } else {
      // No tower here: move on by about two lots and leave the stretch to the rows.
      cursor += rng.randf_range(static_cast<float>(look.lot_min), static_cast<float>(look.lot_max)) * 2.0;
    }
  }
  // Strict comparisons let a lot touch a tower's edge without counting as overlap.
  auto in_tower = [&](double a, double b) {
    return std::any_of(towers.begin(), towers.end(), [&](const Span& s) { return a < s.to && b > s.from; });
  };

  const bool two_rows = depth > look.row_depth_max * 1.3;
  const int rows = two_rows ? 2 : 1;
  for (int row = 0; row < rows; ++row) {
    const double yard = two_rows ? rng.randf_range(2.0f, 8.0f) : 0.0;
    const double row_depth = two_rows ? depth / 2 - yard / 2 : depth;
    // For depth 60 and yard 4 each row is 28 deep and centred at -16 or 16, which leaves -2 to 2
    // free.
    const double row_centre = two_rows ? (row == 0 ? -depth / 4 - yard / 4 : depth / 4 + yard / 4) : 0.0;
    double at = -length / 2;
    while (at < length / 2 - look.lot_min * 0.6) {
      double lot = rng.randf_range(static_cast<float>(look.lot_min), static_cast<float>(look.lot_max));
      lot = std::min(lot, length / 2 - at);
      const double from = at;
      at += lot;
      // The cursor has already moved past the lot, so skipping it cannot stall the loop.
      if (lot < look.lot_min * 0.6 || in_tower(from, at)) continue;
      if (rng.randf() < look.gap_chance) continue;
      const GroundPoint probe = frame.to_world(from + lot / 2, row_centre);
      // The cap keeps row buildings below tower height, even where the height function returns
      // more.
      const double h = std::min(look.height(probe.x, probe.z, rng), look.tower_height * 0.98);
      // The unused depth goes to the inner side. With a row depth of 28 and d of 24, row 0 shifts
      // from -16 to -18 and its outer edge stays at -30.
      const double d = row_depth * rng.randf_range(0.72f, 1.0f);
      // Rows stand at the street front of their half of the block.
      const double lz = row_centre + (row == 0 ? -(row_depth - d) / 2 : (row_depth - d) / 2);
      place(from + lot / 2, lz, lot - PARTY_GAP, d, h);
    }
  }
}

}  // namespace quarn
