/*
 * Paints the facade atlas one pixel at a time. paint_facade_atlas turns a pixel into a style
 * column, a row and a position inside the tile, and FacadePainter::at passes it to street_front
 * for row 2 and to storey otherwise. Both test the point against one shape after another and
 * return at the first match, so the order of the tests decides what covers what. The heights set
 * here reach the normal map through MaterialMaps::paint, which takes their slopes within one tile.
 */
#include "facade_atlas.h"

#include <algorithm>
#include <cmath>

#include "tile_noise.h"

namespace quarn {

namespace {

// Window share of a bay across and up and the height of its centre in the storey, per style code; the
// building shader lays its lit rooms on the same panes.
constexpr double PANE_ACROSS[FACADE_STYLES] = {0.88, 0.94, 0.46, 0.42, 0.7};
// Together with PANE_CENTRE these give the pane's span in v: style 0 runs from 0.16 to 0.96, style
// 4 from 0.35 to 0.77. The trim outside a pane has to fit in what remains of the tile.
constexpr double PANE_UP[FACADE_STYLES] = {0.8, 0.52, 0.56, 0.52, 0.42};
constexpr double PANE_CENTRE = 0.56;

// Distance inside a centred rectangle (negative outside), in tile units.
double inside(double u, double v, double cu, double cv, double half_u, double half_v) {
  // The smaller margin wins, so inside this is the distance to the nearest edge. Beyond a corner
  // it is the larger overshoot, not the straight-line distance, which gives frames cut at a fixed
  // negative value square corners.
  return std::min(half_u - std::abs(u - cu), half_v - std::abs(v - cv));
}

MaterialTexel wall(double tone, double roughness = 0.86) {
  MaterialTexel t;
  t.r = t.g = t.b = tone;
  t.roughness = roughness;
  return t;
}

// Roughness 0.05 is what marks a texel as glass: at() and the shader both split at 0.15, and
// frames start at 0.35. Raised past that limit, a pane would be tinted and dirtied like a wall.
MaterialTexel glass(double r, double g, double b, double shade) {
  MaterialTexel t;
  t.r = r * shade;
  t.g = g * shade;
  t.b = b * shade;
  t.height = -3.0;
  t.roughness = 0.05;
  return t;
}

MaterialTexel frame(double tone, double metal, double height) {
  MaterialTexel t = wall(tone, metal > 0.0 ? 0.35 : 0.6);
  t.metal = metal;
  t.height = height;
  return t;
}

// Darker toward the edges of a recess: `depth` is how far inside its rim a point lies.
void shade_reveal(MaterialTexel& t, double depth, double width) {
  // Occlusion climbs from 0.72 at the rim to 1 where `depth` reaches `width`: depth 0.015 with
  // width 0.03 gives 0.86.
  t.occlusion = 0.72 + 0.28 * std::clamp(depth / width, 0.0, 1.0);
}

class FacadePainter {
 public:
  MaterialTexel at(int style, int row, double u, double v) const {
    // The style and row offsets shift the noise so that tiles do not share one dirt pattern. The
    // shifted coordinates can pass 1, which relies on the noise repeating every unit.
    const double grit = 0.94 + 0.06 * noise_.fbm(u + style * 0.37, v + row * 0.21, 8, 3);
    MaterialTexel t = row == 2 ? street_front(style, u, v) : storey(style, row, u, v);
    if (t.roughness > 0.15) {
      t.r *= grit;
      t.g *= grit;
      t.b *= grit;
    }
    return t;
  }

 private:
  // An upper storey: a wall in the style's material around one window.
  MaterialTexel storey(int style, int variant, double u, double v) const {
    // `style` indexes the pane tables before the switch, so it must be below FACADE_STYLES; the
    // default case gives no cover for larger codes.
    const double half_u = PANE_ACROSS[style] / 2.0, half_v = PANE_UP[style] / 2.0;
    const double in_pane = inside(u, v, 0.5, PANE_CENTRE, half_u, half_v);
    switch (style) {
      case 0: {  // curtain wall: thin metal mullions, opaque spandrel glass at the slab
        if (in_pane > 0.012) {
          if (variant == 1 && std::abs(u - 0.5) < 0.01) return frame(0.62, 0.8, 1.0);
          MaterialTexel g = glass(0.07, 0.1, 0.12, 0.85 + 0.3 * noise_.value(u, v, 2));
          shade_reveal(g, in_pane, 0.03);
          return g;
        }
        if (in_pane > -0.02) return frame(0.66, 0.8, 1.2);
        MaterialTexel spandrel = glass(0.12, 0.13, 0.15, 1.0);
        // 0.3 lifts the spandrel over the glass limit, so unlike the window it takes grit and the
        // building's colour.
        spandrel.roughness = 0.3;
        spandrel.height = -1.0;
        return spandrel;
      }
      case 1: {  // ribbon windows between concrete bands, with a groove along each band
        if (in_pane > 0.008) {
          if (variant == 1 && std::abs(u - 0.5) < 0.008) return frame(0.3, 0.5, 0.0);
          MaterialTexel g = glass(0.06, 0.08, 0.09, 0.9 + 0.2 * noise_.value(u, v, 3));
          shade_reveal(g, in_pane, 0.04);
          return g;
        }
        if (in_pane > -0.012) return frame(0.32, 0.5, 0.5);
        MaterialTexel band = wall(0.8);
        if (std::abs(v - 0.14) < 0.012) {
          band.r = band.g = band.b = 0.62;
          band.height = -1.0;
        }
        return band;
      }
      case 2: {  // stone courses, a raised surround, a sill and a lintel, sash bars
        if (in_pane > 0.0) {
          const double du = std::abs(u - 0.5), dv = std::abs(v - PANE_CENTRE - (variant == 1 ? 0.08 : 0.0));
          if (du < 0.012 || dv < 0.01) return frame(0.94, 0.0, 0.5);
          MaterialTexel g = glass(0.05, 0.06, 0.07, 0.9 + 0.25 * noise_.value(u, v, 4));
          shade_reveal(g, in_pane, 0.05);
          return g;
        }
        if (in_pane > -0.05) return frame(0.95, 0.0, 1.5);
        const double sill_top = PANE_CENTRE - half_v;
        if (std::abs(u - 0.5) < half_u + 0.08 && v < sill_top && v > sill_top - 0.05)
          return frame(0.98, 0.0, 2.5);
        // The surround ends at v = 0.28 + 0.56 + 0.05 = 0.89, and the keystone takes the next 0.09
        // above it.
        if (variant == 0 && std::abs(u - 0.5) < 0.05 && v > sill_top + PANE_UP[style] + 0.05 &&
            v < sill_top + PANE_UP[style] + 0.14) {
          return frame(0.98, 0.0, 2.0);  // keystone
        }
        MaterialTexel stone = wall(0.8 + 0.06 * noise_.value(u * 3.0, v, 4));
        // Eight whole courses per storey keep the joints in step with the tile above. A joint is
        // 0.06 / 8 of a storey, about 2 pixels.
        const double course = std::fmod(v * 8.0, 1.0);
        if (course < 0.06) {
          stone.r = stone.g = stone.b = 0.66;
          stone.height = -0.8;
        }
        return stone;
      }
      case 3: {  // brick bond, a soldier course over a dark-framed window, a stone sill
        if (in_pane > 0.0) {
          const double bars = variant == 1 ? 3.0 : 2.0;
          // Stretches the pane's width to 0..`bars` and keeps the fraction, so bars fall at whole
          // numbers: with `bars` at 2, u = 0.5 gives 0.21 / 0.42 * 2 = 1, whose fraction 0 is the
          // middle bar.
          const double across = std::fmod((u - 0.5 + half_u) / (2.0 * half_u) * bars, 1.0);
          if (std::abs(v - PANE_CENTRE) < 0.008 || across < 0.03 || across > 0.97)
            return frame(0.2, 0.0, 0.5);
          MaterialTexel g = glass(0.05, 0.055, 0.06, 0.9 + 0.25 * noise_.value(u, v, 4));
          shade_reveal(g, in_pane, 0.04);
          return g;
        }
        if (in_pane > -0.02) return frame(0.18, 0.0, 0.0);
        const double top = PANE_CENTRE + half_v, bottom = PANE_CENTRE - half_v;
        if (std::abs(u - 0.5) < half_u + 0.06 && v < bottom && v > bottom - 0.04)
          return frame(0.95, 0.0, 2.0);
        const bool soldier = std::abs(u - 0.5) < half_u + 0.05 && v > top && v < top + 0.07;
        return brick(u, v, soldier);
      }
      default: {  // corrugated cladding around a wired-glass strip window
        if (in_pane > 0.0) {
          MaterialTexel g = glass(0.09, 0.1, 0.1, 0.9 + 0.2 * noise_.value(u, v, 3));
          const double wire_u = std::fmod(u * 24.0, 1.0), wire_v = std::fmod(v * 24.0, 1.0);
          if (wire_u < 0.08 || wire_v < 0.08) g.r = g.g = g.b = 0.16;
          shade_reveal(g, in_pane, 0.03);
          if (variant == 1 && v < PANE_CENTRE) {  // a louvre in the lower half
            MaterialTexel louvre = frame(0.5, 0.5, std::fmod(v * 30.0, 1.0) * 2.0);
            louvre.occlusion = 0.7 + 0.3 * std::fmod(v * 30.0, 1.0);
            return louvre;
          }
          return g;
        }
        if (in_pane > -0.025) return frame(0.4, 0.6, 1.0);
        // Sixteen whole waves per bay let the ribs run on into the next one. Tone, height and
        // occlusion all follow `rib`, so crests are both raised and lighter.
        const double rib = std::sin(u * 16.0 * 2.0 * 3.14159265358979);
        MaterialTexel cladding = wall(0.76 + 0.06 * rib + 0.04 * noise_.value(u, v * 6.0, 6), 0.6);
        cladding.metal = 0.4;
        cladding.height = rib * 1.5;
        cladding.occlusion = 0.9 + 0.1 * rib;
        return cladding;
      }
    }
  }

  // Ordinary bond has 24 courses of 6 bricks with odd courses moved half a brick; a soldier course
  // is a single row of 24 narrow bricks without bed joints. For u = 0.5, v = 0.3 in ordinary bond,
  // v * 24 = 7.2 is course 7, so `shifted` is 3.5 and the point lies in the middle of brick 3,
  // above the 0.16 mortar bed.
  MaterialTexel brick(double u, double v, bool soldier) const {
    const double courses = soldier ? 1.0 : 24.0, across = soldier ? 24.0 : 6.0;
    const double row = std::floor(v * courses);
    const double shifted = u * across + (static_cast<int>(row) % 2 == 1 ? 0.5 : 0.0);
    const double fu = shifted - std::floor(shifted), fv = v * courses - row;
    if (fu < 0.05 || (!soldier && fv < 0.16)) {
      MaterialTexel mortar = wall(0.92);
      mortar.height = -0.7;
      return mortar;
    }
    const int col = static_cast<int>(std::floor(shifted));
    const double tone = 0.7 + 0.16 * noise_.hash(col, static_cast<int>(row), 256) - (soldier ? 0.08 : 0.0);
    return wall(tone);
  }

  // The street-level front: shop glass under a fascia, a door in the middle; works get a roller door.
  MaterialTexel street_front(int style, double u, double v) const {
    if (v < 0.06) {
      MaterialTexel plinth = wall(0.55);
      plinth.height = 1.0;
      return plinth;
    }
    if (style == 4) {
      if (std::abs(u - 0.5) < 0.4 && v < 0.82) {
        const double rib = std::fmod(v * 40.0, 1.0);
        MaterialTexel shutter = frame(0.62 + 0.08 * rib, 0.6, rib * 1.5);
        shutter.roughness = 0.5;
        return shutter;
      }
      // Holding v at 0.3 stays below the pane, whose lower edge is 0.35, and clear of its 0.025
      // frame, so storey returns plain cladding for any u.
      return storey(4, 0, u, 0.3);
    }
    const double glass_top = style == 0 ? 0.9 : 0.7;
    const double in_glass = inside(u, v, 0.5, (0.08 + glass_top) / 2.0, 0.45, (glass_top - 0.08) / 2.0);
    if (in_glass > 0.0) {
      const bool door = std::abs(u - 0.5) < 0.14 && v < 0.62;
      if (std::abs(std::abs(u - 0.5) - 0.14) < 0.012 && v < 0.62) return frame(0.3, 0.6, 1.0);
      if (door && std::abs(v - 0.36) < 0.012) return frame(0.55, 0.8, 1.5);  // push bar
      MaterialTexel g = glass(0.08, 0.085, 0.09, door ? 0.7 : 1.0 + 0.2 * noise_.value(u, v, 3));
      shade_reveal(g, in_glass, 0.03);
      return g;
    }
    if (in_glass > -0.025) return frame(style == 0 ? 0.66 : 0.25, style == 0 ? 0.8 : 0.3, 1.0);
    if (style != 0 && v > 0.74 && v < 0.92) {  // the fascia for a shop's name
      MaterialTexel fascia = wall(0.3 + 0.05 * noise_.value(u, v, 4), 0.5);
      fascia.height = 1.5;
      return fascia;
    }
    return style == 3 ? brick(u, v, false) : wall(0.8);
  }

  TileNoise noise_{0xfacadeu};
};

}  // namespace

MaterialMaps paint_facade_atlas() {
  const FacadePainter painter;
  return MaterialMaps::paint(FACADE_STYLES * FACADE_TILE_PX, FACADE_ROWS * FACADE_TILE_PX, FACADE_TILE_PX,
                             FACADE_TILE_PX, [&](int x, int y) {
                               // Pixel (300, 10) is style 1, row 0, with u = 44.5 / 256 = 0.174
                               // and v = 1 - 10.5 / 256 = 0.959. Sampling at pixel centres keeps u
                               // and v strictly between 0 and 1.
                               const int style = x / FACADE_TILE_PX, row = y / FACADE_TILE_PX;
                               const double u = (x % FACADE_TILE_PX + 0.5) / FACADE_TILE_PX;
                               // Image rows run down; v runs up the storey.
                               const double v = 1.0 - (y % FACADE_TILE_PX + 0.5) / FACADE_TILE_PX;
                               return painter.at(style, row, u, v);
                             });
}

}  // namespace quarn
