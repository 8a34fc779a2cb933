/*
 * Turns a finished map into square images: `ground` paints an RGB picture from above, and `mask`
 * marks water, roads and greenery in the red, green and blue channels of an RGBA one. Both fill a
 * base layer pixel by pixel, then stamp roads and tree crowns over it through a canvas, and
 * `ground` adds shadows and roofs; later stamps work on what earlier ones left, so the order of
 * the passes matters. Pixel (i, j) stands for the map point at its centre, which lines the two
 * images up at any size. The remaining functions shrink a picture or encode it in memory.
 */
#include "ground_painter.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace quarn {

namespace {

constexpr double ROAD_PIECE = 120.0;  // long segments are drawn in pieces to keep each box small

// A view of a square pixel buffer that the caller owns and must size as px * px * channels. `at`
// checks no bounds; the two drawing methods clamp their boxes to the image before using it.
struct Canvas {
  int px;
  int channels;
  double metres_per_px;
  std::vector<std::uint8_t>& data;

  std::uint8_t* at(int i, int j) { return &data[(static_cast<std::size_t>(j) * px + i) * channels]; }

  // Every pixel whose centre lies within `half` of the segment.
  template <typename Fn>
  void segment(GroundPoint a, GroundPoint b, double half, Fn&& paint) {
    const double len = std::hypot(b.x - a.x, b.z - a.z);
    // A 300 m segment becomes 3 pieces of 100 m. Pixels near a joint lie within reach of both
    // pieces, so `paint` can run more than once on a pixel and must tolerate that.
    const int pieces = std::max(1, static_cast<int>(std::ceil(len / ROAD_PIECE)));
    for (int k = 0; k < pieces; ++k) {
      const GroundPoint p{a.x + (b.x - a.x) * k / pieces, a.z + (b.z - a.z) * k / pieces};
      const GroundPoint q{a.x + (b.x - a.x) * (k + 1) / pieces, a.z + (b.z - a.z) * (k + 1) / pieces};
      // At least half a pixel, so a narrow road still leaves an unbroken trace: at 4 m per pixel,
      // a `half` of 1 m is drawn as 2 m.
      const double r = std::max(half, metres_per_px * 0.5);
      const int i0 = std::max(0, static_cast<int>((std::min(p.x, q.x) - r) / metres_per_px));
      const int i1 = std::min(px - 1, static_cast<int>((std::max(p.x, q.x) + r) / metres_per_px));
      const int j0 = std::max(0, static_cast<int>((std::min(p.z, q.z) - r) / metres_per_px));
      const int j1 = std::min(px - 1, static_cast<int>((std::max(p.z, q.z) + r) / metres_per_px));
      const double sx = q.x - p.x;
      const double sz = q.z - p.z;
      // The floor keeps the division below defined when two road points coincide; the piece is
      // then painted as a disc.
      const double len2 = std::max(1e-9, sx * sx + sz * sz);
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
          const double x = (i + 0.5) * metres_per_px;
          const double z = (j + 0.5) * metres_per_px;
          // Clamping the projection to the piece gives it round ends, which fill the outer corner
          // where a road bends.
          const double t = std::clamp(((x - p.x) * sx + (z - p.z) * sz) / len2, 0.0, 1.0);
          if (std::hypot(x - (p.x + sx * t), z - (p.z + sz * t)) <= r) paint(at(i, j));
        }
      }
    }
  }

  // Every pixel whose centre lies in the footprint moved by (dx, dz).
  template <typename Fn>
  void footprint(const GenBuilding& b, double dx, double dz, Fn&& paint) {
    const FootprintFrame f = FootprintFrame::of(b.x + dx, b.z + dz, b.rot);
    // Small footprints still cover the pixel under their centre.
    const double hw = std::max(b.w / 2, metres_per_px * 0.5);
    const double hd = std::max(b.d / 2, metres_per_px * 0.5);
    const double ex = f.extent_x(hw, hd);
    const double ez = f.extent_z(hw, hd);
    const int i0 = std::max(0, static_cast<int>((f.x - ex) / metres_per_px));
    const int i1 = std::min(px - 1, static_cast<int>((f.x + ex) / metres_per_px));
    const int j0 = std::max(0, static_cast<int>((f.z - ez) / metres_per_px));
    const int j1 = std::min(px - 1, static_cast<int>((f.z + ez) / metres_per_px));
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        if (f.contains((i + 0.5) * metres_per_px, (j + 0.5) * metres_per_px, hw, hd)) paint(at(i, j));
      }
    }
  }
};

std::uint8_t to_byte(double v) {
  // Clamped before narrowing, since a value past 255 would otherwise wrap round to a dark one: 264
  // becomes 255, not 8.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void mix_into(std::uint8_t* p, Rgb c, double amount) {
  // An amount of 0 keeps the pixel and 1 replaces it: 100 mixed with 200 by 0.85 gives 185. Only
  // three channels are touched, so an alpha byte would stay as it is.
  for (int k = 0; k < 3; ++k) p[k] = to_byte(p[k] + (c[static_cast<std::size_t>(k)] - p[k]) * amount);
}

Rgb road_colour(int t) {
  switch (t) {
    case 0:
      return {176, 168, 150};
    case 1:
      return {98, 96, 92};
    case 2:
      return {86, 85, 83};
    case 3:
      return {74, 74, 74};
    default:
      return {62, 62, 64};
  }
}

// The encoder may deliver its output in several chunks, so each is appended to the string behind
// `context`.
void write_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::vector<std::uint8_t> GroundPainter::ground(int px) const {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(px) * px * 3);
  Canvas canvas{px, 3, map_.size() / px, rgb};
  // The seed is a constant, so the texture does not depend on the map's own seed.
  const Noise noise(0x5eed);
  const double m = canvas.metres_per_px;
  // Heights are sampled once up front because the shading reads four neighbours of each land
  // pixel.
  std::vector<float> heights(static_cast<std::size_t>(px) * px);
  for (int j = 0; j < px; ++j) {
    for (int i = 0; i < px; ++i) {
      heights[static_cast<std::size_t>(j) * px + i] =
          static_cast<float>(map_.raw_height((i + 0.5) * m, (j + 0.5) * m));
    }
  }
  // Clamping lets border pixels ask for a neighbour outside the image and get the edge pixel
  // instead.
  auto height = [&](int i, int j) {
    return static_cast<double>(heights[static_cast<std::size_t>(std::clamp(j, 0, px - 1)) * px +
                                       static_cast<std::size_t>(std::clamp(i, 0, px - 1))]);
  };
  for (int j = 0; j < px; ++j) {
    for (int i = 0; i < px; ++i) {
      const double x = (i + 0.5) * m;
      const double z = (j + 0.5) * m;
      std::uint8_t* p = canvas.at(i, j);
      if (map_.surface_water(x, z)) {
        // The tint comes from noise alone, not from a measured depth: noise of 0 gives 0.30 of the
        // way to the deep colour, noise of 1 gives 0.65.
        const double depth = std::clamp(0.45 + 0.35 * noise.fbm(x, z, 1600.0, 3) - 0.15, 0.0, 1.0);
        for (int k = 0; k < 3; ++k) {
          const auto kk = static_cast<std::size_t>(k);
          p[k] = to_byte(look_.water_shallow[kk] + (look_.water_deep[kk] - look_.water_shallow[kk]) * depth);
        }
        continue;
      }
      Rgb base = look_.urban;
      switch (map_.surface_cover(x, z)) {
        case LandCover::urban:
          break;
        case LandCover::grass:
          base = look_.grass;
          break;
        case LandCover::forest:
          base = look_.forest;
          break;
        case LandCover::sand:
          base = look_.sand;
          break;
        case LandCover::rail:
          base = look_.rail;
          break;
        case LandCover::rock:
          base = look_.rock;
          break;
      }
      // Hill shading with the light from the north-west, and a mottled texture.
      const double dhx = (height(i + 1, j) - height(i - 1, j)) * look_.height_scale / (2 * m);
      const double dhz = (height(i, j + 1) - height(i, j - 1)) * look_.height_scale / (2 * m);
      const double shade = std::clamp(1.0 - (dhx + dhz) * 1.6, 0.62, 1.3);
      // Broad patches plus a finer grain: with both noises at 0 the factor is 0.86, with both at 1
      // it is 1.08.
      const double mottle = 0.86 + 0.14 * noise.value(x, z, 260.0) + 0.08 * noise.value(x, z, 45.0);
      for (int k = 0; k < 3; ++k) p[k] = to_byte(base[static_cast<std::size_t>(k)] * shade * mottle);
    }
  }
  // Roads, wide ones last so the main roads stay continuous.
  for (int t = 0; t <= 4; ++t) {
    for (const auto* roads : {&map_.roads(), &map_.ground_roads()}) {
      for (const Road& road : *roads) {
        // One class at a time across both lists, so a higher class covers a lower one whichever
        // list holds it.
        if (road.t != t) continue;
        const Rgb colour = road_colour(t);
        for (std::size_t k = 0; k + 1 < road.pts.size(); ++k) {
          // Classes above 0 get 2 m more on each side than their carriageway, so a 10 m road is
          // painted 14 m wide; the mask uses the bare width.
          canvas.segment(road.pts[k], road.pts[k + 1], road.w / 2 + (t > 0 ? 2.0 : 0.0),
                         [&](std::uint8_t* p) { mix_into(p, colour, 0.85); });
        }
      }
    }
  }
  // A crown is a square of 7 m times the tree's scale, passed as a building only to reuse the
  // footprint drawing. Blending by 0.55 lets the ground show through.
  for (const GenTree& tree : map_.trees()) {
    const GenBuilding crown{tree.x, tree.z, 7.0 * tree.scale, 7.0 * tree.scale, 0, 0, {}, {}, 0, true};
    canvas.footprint(crown, 0, 0, [&](std::uint8_t* p) { mix_into(p, look_.tree, 0.55); });
  }
  // Shadows fall to the south-east, then the roofs.
  const auto buildings = {&map_.ground_buildings(), &map_.buildings()};
  // All shadows are laid before the first roof, so no shadow darkens a neighbour's roof.
  for (const auto* list : buildings) {
    for (const GenBuilding& b : *list) {
      if (!b.painted) continue;
      // A 40 m building reaches 18 m, shifted by 10.8 m in x and 14.4 m in z; the factors 0.6 and
      // 0.8 form a unit direction. The cap takes hold at about 356 m of height.
      const double reach = std::min(b.h * 0.45, 160.0);
      // Two stamps, halfway and at full reach, stand in for a continuous shadow. Where they
      // overlap the ground keeps 0.78 * 0.78, about 61 % of its brightness.
      for (double f : {0.5, 1.0}) {
        canvas.footprint(b, reach * f * 0.6, reach * f * 0.8, [&](std::uint8_t* p) {
          for (int k = 0; k < 3; ++k) p[k] = to_byte(p[k] * 0.78);
        });
      }
    }
  }
  for (const auto* list : buildings) {
    for (const GenBuilding& b : *list) {
      if (!b.painted) continue;
      // Taller roofs are lighter: 0.9 at ground level, 1.1 from 200 m up.
      const double light = 0.9 + std::min(b.h, 200.0) / 1000.0;
      canvas.footprint(b, 0, 0, [&](std::uint8_t* p) {
        for (int k = 0; k < 3; ++k) p[k] = to_byte(b.roof[static_cast<std::size_t>(k)] * light);
      });
    }
  }
  return rgb;
}

std::vector<std::uint8_t> GroundPainter::mask(int px) const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(px) * px * 4, 0);
  Canvas canvas{px, 4, map_.size() / px, rgba};
  for (int j = 0; j < px; ++j) {
    for (int i = 0; i < px; ++i) {
      const double x = (i + 0.5) * canvas.metres_per_px;
      const double z = (j + 0.5) * canvas.metres_per_px;
      std::uint8_t* p = canvas.at(i, j);
      const LandCover c = map_.surface_cover(x, z);
      p[0] = map_.surface_water(x, z) ? 255 : 0;
      // Relies on the water channel set just above, so grass or forest cover under water is not
      // marked green.
      p[2] = (c == LandCover::grass || c == LandCover::forest) && p[0] == 0 ? 255 : 0;
      p[3] = 255;
    }
  }
  for (const auto* roads : {&map_.roads(), &map_.ground_roads()}) {
    for (const Road& road : *roads) {
      if (road.t < 1) continue;
      for (std::size_t k = 0; k + 1 < road.pts.size(); ++k) {
        canvas.segment(road.pts[k], road.pts[k + 1], road.w / 2, [](std::uint8_t* p) {
          // Water wins over roads, so a road crossing it leaves no road mark there. The water
          // channel must therefore be complete before this pass.
          if (p[0] == 0) p[1] = 255;
        });
      }
    }
  }
  for (const GenTree& tree : map_.trees()) {
    const GenBuilding crown{tree.x, tree.z, 7.0 * tree.scale, 7.0 * tree.scale, 0, 0, {}, {}, 0, true};
    // Raises the value to 200 but never lowers it, so crowns on grass keep their 255.
    canvas.footprint(crown, 0, 0, [](std::uint8_t* p) { p[2] = std::max<std::uint8_t>(p[2], 200); });
  }
  return rgba;
}

// Averages each square of `factor` by `factor` pixels into one. `px` should be a multiple of
// `factor`: 10 by 3 gives 3 pixels a side, and the last row and column go unread.
std::vector<std::uint8_t> shrink_rgb(const std::vector<std::uint8_t>& rgb, int px, int factor) {
  const int out_px = px / factor;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(out_px) * out_px * 3);
  for (int j = 0; j < out_px; ++j) {
    for (int i = 0; i < out_px; ++i) {
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int b = 0; b < factor; ++b) {
          for (int a = 0; a < factor; ++a) {
            sum += rgb[(static_cast<std::size_t>(j * factor + b) * px +
                        static_cast<std::size_t>(i * factor + a)) *
                           3 +
                       static_cast<std::size_t>(k)];
          }
        }
        out[(static_cast<std::size_t>(j) * out_px + i) * 3 + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(sum / (factor * factor));
      }
    }
  }
  return out;
}

std::string encode_jpeg(const std::vector<std::uint8_t>& rgb, int px, int quality) {
  std::string out;
  stbi_write_jpg_to_func(write_bytes, &out, px, px, 3, rgb.data(), quality);
  return out;
}

// `channels` must match the buffer, 3 for `ground` and 4 for `mask`, because the row stride is
// derived from it: 1024 RGBA pixels make 4096 bytes a row.
std::string encode_png(const std::vector<std::uint8_t>& pixels, int px, int channels) {
  std::string out;
  stbi_write_png_to_func(write_bytes, &out, px, px, channels, pixels.data(), px * channels);
  return out;
}

}  // namespace quarn
