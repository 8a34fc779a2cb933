/*
 * Paints square ground images by giving `paint` a function from a position to a colour. The grass,
 * asphalt, dirt and mask painters each build their own seeded noise and layer thresholds of it
 * over a base colour. The three road painters instead read the shared ROAD_NOISE, so their colour,
 * normal and roughness images line up. Cell patterns and sine waves use whole counts per image,
 * which keeps opposite edges in step.
 */
#include "ground_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tile_noise.h"

namespace quarn {

namespace {

struct Rgb {
  double r, g, b;
};

// `t` is not clamped here, so callers must keep it within 0..1 to stay between the two colours.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(const Rgb& c, double k) {
  return {c.r * k, c.g * k, c.b * k};
}

std::uint8_t byte_of(double v) {
  // Clamps before narrowing, since a value such as 1.2 rounds to 306 and would wrap in a byte.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

// Every pixel from its coordinates over [0, 1).
std::vector<std::uint8_t> paint(int px, const std::function<Rgb(double, double)>& colour_at) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(px) * static_cast<std::size_t>(px) * 3);
  for (int j = 0; j < px; ++j) {
    for (int i = 0; i < px; ++i) {
      // Pixel centres never reach 1, so a painter's cell index such as u * 220 stays within
      // 0..219.
      const Rgb c = colour_at((i + 0.5) / px, (j + 0.5) / px);
      std::uint8_t* p =
          &rgb[(static_cast<std::size_t>(j) * static_cast<std::size_t>(px) + static_cast<std::size_t>(i)) *
               3];
      p[0] = byte_of(c.r);
      p[1] = byte_of(c.g);
      p[2] = byte_of(c.b);
    }
  }
  return rgb;
}

}  // namespace

// Grass: clumps of darker and lighter blades, dry straw-coloured patches and specks of soil.
std::vector<std::uint8_t> paint_grass(int px) {
  const TileNoise noise(0x67a55u);
  return paint(px, [&](double u, double v) {
    const Rgb lush{0.27, 0.37, 0.16};
    const Rgb dark{0.15, 0.24, 0.09};
    const Rgb dry{0.45, 0.43, 0.23};
    const Rgb soil{0.30, 0.24, 0.16};
    const double clumps = noise.fbm(u, v, 6, 4);
    const double blades = noise.fbm(u * 1.0, v, 48, 2) * 0.6 + noise.value(u, v, 160) * 0.4;
    // Zero up to a noise of 0.55, then a ramp that is full at about 0.88; the same subtract,
    // multiply and clamp shapes the other patches below.
    const double dryness = std::clamp((noise.fbm(u, v, 3, 3) - 0.55) * 3.0, 0.0, 1.0);
    Rgb c = mix(dark, lush, std::clamp(clumps * 1.2 - 0.1, 0.0, 1.0));
    c = mix(c, dry, dryness * 0.6);
    c = scale(c, 0.78 + 0.44 * blades);
    if (noise.hash(static_cast<int>(u * 220), static_cast<int>(v * 220), 220) > 0.985) c = mix(c, soil, 0.7);
    return c;
  });
}

// Asphalt: dark binder with light and dark aggregate, patched areas, fine cracks and oil stains.
std::vector<std::uint8_t> paint_asphalt(int px) {
  const TileNoise noise(0xa5f417u);
  return paint(px, [&](double u, double v) {
    const double base = 0.19 + 0.05 * noise.fbm(u, v, 4, 3);
    const double patch = noise.value(u, v, 3) > 0.68 ? -0.035 : 0.0;
    const double grain = noise.value(u, v, 256) - 0.5;
    const double stone = noise.hash(static_cast<int>(u * 300), static_cast<int>(v * 300), 300);
    double k = base + patch + grain * 0.07;
    // Rescales the top 0.07 of the hash to 0..1, so brightness rises smoothly from the threshold:
    // 0.965 adds 0.045.
    if (stone > 0.93) k += 0.09 * (stone - 0.93) / 0.07;
    if (stone < 0.05) k -= 0.05;
    // The second noise gates the cracks, which fade out wherever it is at or below 0.45.
    const double crack = noise.cracks(u, v, 5) * std::clamp((noise.fbm(u, v, 8, 2) - 0.45) * 4.0, 0.0, 1.0);
    k *= 1.0 - 0.45 * crack;
    const double oil = std::clamp((noise.fbm(u + 0.5, v, 5, 3) - 0.66) * 5.0, 0.0, 1.0);
    k *= 1.0 - 0.3 * oil;
    return Rgb{k * 1.0, k * 1.0, k * 1.04};
  });
}

// The road detail set: one aggregate height field, painted as colour around mid grey (the road shader
// multiplies it over the road's own colour), as a tangent-space normal map (OpenGL's green up) and as
// roughness (polished stones smoother than the binder).
namespace {

// Cubing flattens low values and leaves peaks, so stones stand apart: 0.5 becomes 0.125. The
// weights add up to 1.
double road_height(const TileNoise& noise, double u, double v) {
  const double stone = noise.value(u, v, 220);
  const double grit = noise.value(u, v, 512);
  const double wear = noise.fbm(u, v, 4, 3);
  return 0.55 * std::pow(stone, 3.0) + 0.25 * grit + 0.2 * wear;
}

// texgen runs the road painters on separate threads, so this must stay unchanged once they start.
const TileNoise ROAD_NOISE(0x0a5033u);

}  // namespace

std::vector<std::uint8_t> paint_road_color(int px) {
  return paint(px, [&](double u, double v) {
    const double h = road_height(ROAD_NOISE, u, v);
    const double k = 0.38 + 0.3 * h + 0.08 * (ROAD_NOISE.hash(static_cast<int>(u * 400), static_cast<int>(v * 400), 400) - 0.5);
    return Rgb{k, k * 0.99, k * 0.97};
  });
}

std::vector<std::uint8_t> paint_road_normal(int px) {
  const double step = 1.0 / px;
  return paint(px, [&](double u, double v) {
    // Wraps samples that step over an edge: the first pixel's left neighbour, at -0.5 / px, reads
    // the last pixel's centre.
    const auto h = [&](double a, double b) { return road_height(ROAD_NOISE, std::fmod(a + 1.0, 1.0), std::fmod(b + 1.0, 1.0)); };
    const double dx = (h(u + step, v) - h(u - step, v)) * 6.0;
    // v grows down the image, so the smaller v comes first to make green point up. The difference
    // is not divided by `step`, so relief strength varies with px.
    const double dy = (h(u, v - step) - h(u, v + step)) * 6.0;
    const double len = std::sqrt(dx * dx + dy * dy + 1.0);
    return Rgb{0.5 - 0.5 * dx / len, 0.5 - 0.5 * dy / len, 0.5 + 0.5 / len};
  });
}

std::vector<std::uint8_t> paint_road_roughness(int px) {
  return paint(px, [&](double u, double v) {
    // The 220 must match the stone lattice in road_height, or the smooth spots leave the stones. A
    // stone value of 1 gives 0.45, 0 gives 0.9.
    const double k = std::clamp(0.9 - 0.45 * std::pow(ROAD_NOISE.value(u, v, 220), 3.0), 0.0, 1.0);
    return Rgb{k, k, k};
  });
}

// Dirt: packed brown earth, pebbles, darker damp hollows and tyre ruts.
std::vector<std::uint8_t> paint_dirt(int px) {
  const TileNoise noise(0xd127u);
  return paint(px, [&](double u, double v) {
    const Rgb earth{0.40, 0.31, 0.21};
    const Rgb damp{0.24, 0.18, 0.12};
    const Rgb pebble{0.56, 0.52, 0.46};
    Rgb c = mix(earth, damp, std::clamp((noise.fbm(u, v, 4, 4) - 0.4) * 2.0, 0.0, 1.0));
    // The sine's absolute value peaks four times across the image, and the power of 14 narrows the
    // peaks into ruts: 0.9 drops to 0.23. The noise makes them wander.
    const double rut =
        std::pow(std::abs(std::sin((u * 2.0 + 0.08 * noise.value(u, v, 6)) * 3.14159265 * 2.0)), 14.0);
    c = mix(c, damp, rut * 0.5);
    c = scale(c, 0.85 + 0.3 * noise.fbm(u, v, 64, 2));
    const double stone = noise.hash(static_cast<int>(u * 180), static_cast<int>(v * 180), 180);
    if (stone > 0.96) c = mix(c, pebble, 0.55 + 0.3 * noise.value(u, v, 360));
    return c;
  });
}

std::vector<std::uint8_t> paint_ground_mask(int px) {
  const TileNoise noise(0x3a5cu);
  return paint(px, [&](double u, double v) {
    const double dirt = std::clamp((noise.fbm(u, v, 3, 4) - 0.52) * 3.5, 0.0, 1.0);
    // Paving takes its share only of what dirt leaves, and grass gets the rest, so the weights add
    // up to 1: dirt 0.4 and a raw paving of 0.5 give 0.4, 0.3 and 0.3.
    const double paved = std::clamp((noise.fbm(u + 0.3, v + 0.7, 2, 3) - 0.6) * 4.0, 0.0, 1.0) * (1.0 - dirt);
    const double grass = std::clamp(1.0 - dirt - paved, 0.0, 1.0);
    return Rgb{dirt, paved, grass};
  });
}

}  // namespace quarn
