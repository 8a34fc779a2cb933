/*
 * Paints a fixed set of square effect images and writes them as PNG files. paint_vfx_sprites pairs
 * each name with a size and a painter and starts one task per image; paint_png then calls the
 * painter for each pixel, turns the texels into bytes, encodes them in memory and writes the file.
 * Painters depend only on the Spot they get and on noise with fixed seeds, so they share no
 * changing state and a pixel can be computed in any order.
 */
#include "vfx_sprites.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "core/files.h"
#include "tile_noise.h"

namespace quarn {
namespace {

constexpr double kPi = 3.141592653589793;

// One pixel of an image as linear 0..1 values before encoding.
struct Texel {
  glm::dvec3 rgb{1.0};
  double alpha = 0.0;
};

// The painter of one image: given u, v in [0, 1) it returns the texel; dx, dy are the offset from the
// centre in [-1, 1] and r its length.
struct Spot {
  // angle comes from atan2(dy, dx) with dy growing downward: 0 points right, pi/2 down and -pi/2
  // up. r reaches about 1.41 in the corners, so painters must cope with values above 1.
  double u, v, dx, dy, r, angle;
};
using Painter = std::function<Texel(const Spot&)>;

double smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Clamps before rounding, since painters may return values outside 0..1 that would wrap around in
// a byte.
std::uint8_t byte_of(double x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255.0)); }

// Callback for stb's writer: context is the std::string that collects the encoded bytes.
void append_bytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool paint_png(const std::filesystem::path& path, int px, const Painter& paint) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(px * px * 4));
  for (int y = 0; y < px; ++y) {
    for (int x = 0; x < px; ++x) {
      Spot s;
      s.u = (x + 0.5) / px;
      s.v = (y + 0.5) / px;
      s.dx = s.u * 2.0 - 1.0;
      s.dy = s.v * 2.0 - 1.0;
      s.r = std::sqrt(s.dx * s.dx + s.dy * s.dy);
      s.angle = std::atan2(s.dy, s.dx);
      const Texel t = paint(s);
      const std::size_t at = static_cast<std::size_t>((y * px + x) * 4);
      rgba[at] = byte_of(t.rgb.r);
      rgba[at + 1] = byte_of(t.rgb.g);
      rgba[at + 2] = byte_of(t.rgb.b);
      rgba[at + 3] = byte_of(t.alpha);
    }
  }
  // The image is encoded in memory first, so the file is written in a single step from complete
  // data.
  std::string out;
  stbi_write_png_to_func(append_bytes, &out, px, px, 4, rgba.data(), px * 4);
  const Result written = write_file_atomic(path, out);
  if (!written.ok) fmt::print(stderr, "texgen: cannot write {}: {}\n", path.string(), written.error);
  return written.ok;
}

// A ragged outline: the radius of a blob at this angle, wobbling by `amount` around 1.
double ragged(const TileNoise& noise, double angle, double amount, int period) {
  // Maps the angle to one turn of 0..1. The noise wraps with that period, so the outline closes
  // where the angle jumps from pi to -pi. An amount of 0.22 gives radii from 0.78 to 1.22.
  const double around = (angle + kPi) / (2.0 * kPi);
  return 1.0 - amount + amount * 2.0 * noise.fbm(around, 0.37, period, 3);
}

Texel fire(const Spot& s) {
  static const TileNoise noise(11);
  // Tongues rising from a hot base: the outline wobbles and stretches upward (v grows downward).
  const double rise = s.dy < 0.0 ? 1.0 + 0.35 * -s.dy : 1.0;
  const double edge = 0.9 * ragged(noise, s.angle, 0.22, 7) * rise;
  // Solid up to 15% of the outline's radius, then fading to nothing at the outline.
  const double body = 1.0 - smooth(0.15 * edge, edge, s.r);
  const double flicker = 0.55 + 0.45 * noise.fbm(s.u, s.v, 6, 4);
  const double a = std::clamp(body * flicker * 1.3, 0.0, 1.0);
  // Reaches 0 at r = 0.91, so the colour goes from white in the centre to orange at the rim.
  const double heat = std::clamp(1.0 - s.r * 1.1, 0.0, 1.0);
  return {{1.0, 0.78 + 0.22 * heat, 0.5 + 0.5 * heat * heat}, a};
}

Texel puff(const Spot& s, std::uint32_t seed, double density, glm::dvec3 rgb) {
  // Not static like the noise of the other painters: smoke and dust pass different seeds, and a
  // static object would keep the first one for both. Building it only stores the seed.
  const TileNoise noise(seed);
  const double billow = noise.fbm(s.u, s.v, 4, 5);
  const double edge = 0.95 * ragged(noise, s.angle, 0.12, 5);
  const double body = 1.0 - smooth(0.25 * edge, edge, s.r);
  const double a = std::clamp(body * (0.35 + 0.9 * billow) * density, 0.0, 1.0);
  // Light from above: the top of a puff a little brighter.
  const double shade = 0.9 + 0.1 * std::clamp(-s.dy, -1.0, 1.0) + 0.08 * (billow - 0.5);
  return {rgb * shade, a};
}

Texel spark(const Spot& s) {
  // Both bells have faded below one byte step at r = 1, so the sprite needs no extra fade at its
  // border.
  const double core = std::exp(-s.r * s.r * 60.0);
  const double glow = std::exp(-s.r * s.r * 9.0) * 0.55;
  const double a = std::clamp(core + glow, 0.0, 1.0);
  return {{1.0, 0.9 + 0.1 * core, 0.7 + 0.3 * core}, a};
}

Texel debris(const Spot& s) {
  static const TileNoise noise(23);
  // A jagged chunk: a few sharp corners, shaded as if lit from the top left.
  const double corner = std::abs(std::cos(2.5 * s.angle + 0.6));
  const double edge = 0.78 * (0.78 + 0.22 * corner) * ragged(noise, s.angle, 0.12, 9);
  const double a = 1.0 - smooth(edge - 0.05, edge, s.r);
  const double grain = noise.fbm(s.u, s.v, 16, 3);
  const double light = 0.65 + 0.35 * std::clamp(-(s.dx + s.dy) * 0.7, -1.0, 1.0);
  return {glm::dvec3(0.62, 0.56, 0.5) * light * (0.8 + 0.4 * grain), a};
}

Texel water(const Spot& s) {
  static const TileNoise noise(31);
  // A spray of droplets over a thin mist.
  double drops = 0.0;
  for (int i = 0; i < 14; ++i) {
    const double a = noise.hash(i, 1, 64) * 2.0 * kPi;
    // The square root spreads the drops evenly over the disk's area; a plain hash would crowd them
    // in the centre. With a distance below 0.7 and a size below 0.1, each drop ends inside the
    // image.
    const double d = std::sqrt(noise.hash(i, 2, 64)) * 0.7;
    const double size = 0.03 + 0.07 * noise.hash(i, 3, 64);
    const double ox = s.dx - std::cos(a) * d;
    const double oy = s.dy - std::sin(a) * d;
    // Takes the strongest drop instead of a sum, so overlapping drops keep their own outline.
    drops = std::max(drops, 1.0 - smooth(size * 0.4, size, std::sqrt(ox * ox + oy * oy)));
  }
  const double mist = (1.0 - smooth(0.1, 0.9, s.r)) * 0.45 * (0.5 + noise.fbm(s.u, s.v, 5, 3));
  return {{0.92, 0.97, 1.0}, std::clamp(std::max(drops, mist), 0.0, 1.0)};
}

Texel flash(const Spot& s) {
  const double core = std::exp(-s.r * s.r * 14.0);
  // r exceeds 1 in the corners, and a negative base with the power 2.2 would give NaN, hence the
  // floor at 0.
  const double halo = std::pow(std::max(0.0, 1.0 - s.r), 2.2) * 0.6;
  const double a = std::clamp(core + halo, 0.0, 1.0) * (1.0 - smooth(0.92, 1.0, s.r));
  return {{1.0, 0.94 + 0.06 * core, 0.8 + 0.2 * core}, a};
}

Texel muzzle(const Spot& s) {
  static const TileNoise noise(41);
  // A five-pointed star of flame around a hot core.
  const double spikes = std::pow(std::abs(std::cos(2.5 * s.angle)), 6.0);
  // The turn is cut into 19 steps, each with its own hash, so the spikes differ in length. The
  // reach goes from 0.35 between spikes to below 0.95 at a tip, which keeps the star inside the
  // image.
  const double reach = 0.35 + 0.6 * spikes * (0.7 + 0.3 * noise.hash(static_cast<int>((s.angle + kPi) * 3.0), 0, 64));
  const double petal = 1.0 - smooth(0.2 * reach, reach, s.r);
  const double core = std::exp(-s.r * s.r * 30.0);
  const double a = std::clamp(petal * 0.9 + core, 0.0, 1.0);
  return {{1.0, 0.85 + 0.15 * core, 0.55 + 0.45 * core}, a};
}

Texel flare(const Spot& s) {
  const double core = std::exp(-s.r * s.r * 40.0);
  const double halo = std::exp(-s.r * s.r * 4.0) * 0.5;
  // Two thin streaks, each falling fast across its width and slowly along its length. At the
  // border a streak still adds about 0.04, so the fade from r = 0.9 to 1 below is what stops it
  // being cut off.
  const double cross = std::exp(-std::abs(s.dx) * 40.0) * std::exp(-std::abs(s.dy) * 2.5) +
                       std::exp(-std::abs(s.dy) * 40.0) * std::exp(-std::abs(s.dx) * 2.5);
  const double a = std::clamp(core + halo + 0.5 * cross, 0.0, 1.0) * (1.0 - smooth(0.9, 1.0, s.r));
  return {{1.0, 0.95, 0.85 + 0.15 * core}, a};
}

Texel ring(const Spot& s) {
  static const TileNoise noise(53);
  const double band = std::exp(-std::pow((s.r - 0.78) / 0.08, 2.0));
  const double inner = std::exp(-std::pow((s.r - 0.7) / 0.2, 2.0)) * 0.25;
  // Thins the ring unevenly along its circumference, to between 0.65 and 1 of its strength.
  // Sampling by angle lets the pattern close after a full turn.
  const double broken = 0.65 + 0.35 * noise.fbm((s.angle + kPi) / (2.0 * kPi), 0.5, 12, 3);
  return {{1.0, 0.95, 0.88}, std::clamp((band + inner) * broken, 0.0, 1.0)};
}

Texel scorch(const Spot& s) {
  static const TileNoise noise(61);
  const double edge = 0.85 * ragged(noise, s.angle, 0.18, 9);
  const double blot = noise.fbm(s.u, s.v, 8, 4);
  const double a = (1.0 - smooth(0.35 * edge, edge, s.r)) * (0.7 + 0.5 * blot);
  // Soot black in the middle, burnt brown toward the rim.
  const double k = std::clamp(s.r / edge, 0.0, 1.0);
  const glm::dvec3 rgb = glm::mix(glm::dvec3(0.05, 0.045, 0.04), glm::dvec3(0.24, 0.18, 0.12), k) * (0.8 + 0.4 * blot);
  return {rgb, std::clamp(a, 0.0, 1.0)};
}

Texel crater(const Spot& s) {
  static const TileNoise noise(67);
  const double edge = 0.9 * ragged(noise, s.angle, 0.14, 11);
  // Distance in units of the ragged outline, so pit, rim and specks all follow the same wobble:
  // the pit ends at 0.55, the rim peaks at 0.68 and the ground fades out from 0.82 to 1.
  const double k = s.r / edge;
  const double grain = noise.fbm(s.u, s.v, 12, 4);
  // A dark pit, a raised light rim of thrown earth, and specks beyond it.
  const double pit = 1.0 - smooth(0.0, 0.55, k);
  const double rim = std::exp(-std::pow((k - 0.68) / 0.12, 2.0));
  glm::dvec3 rgb = glm::mix(glm::dvec3(0.3, 0.26, 0.21), glm::dvec3(0.07, 0.06, 0.05), pit);
  rgb = glm::mix(rgb, glm::dvec3(0.46, 0.4, 0.32), rim * 0.8) * (0.8 + 0.4 * grain);
  // About a fifth of the cells in a 64 x 64 grid become specks, each 4 px wide in a 256 px image.
  // They fade out between k = 1 and 1.2.
  const double specks = k > 0.8 && noise.hash(static_cast<int>(s.u * 64), static_cast<int>(s.v * 64), 64) > 0.8 ? 0.8 : 0.0;
  const double a = std::max(1.0 - smooth(0.82, 1.0, k), specks * (1.0 - smooth(1.0, 1.2, k)));
  return {rgb, std::clamp(a * (0.85 + 0.3 * grain), 0.0, 1.0)};
}

}  // namespace

std::vector<std::future<bool>> paint_vfx_sprites(const std::filesystem::path& folder) {
  struct Image {
    const char* name;
    int px;
    Painter paint;
  };
  const std::vector<Image> images = {
      {"fire", 128, fire},
      {"smoke", 128, [](const Spot& s) { return puff(s, 17, 1.0, {0.86, 0.86, 0.86}); }},
      {"spark", 64, spark},
      {"debris", 64, debris},
      {"dust", 128, [](const Spot& s) { return puff(s, 19, 0.8, {0.92, 0.86, 0.76}); }},
      {"water", 128, water},
      {"flash", 128, flash},
      {"muzzle", 128, muzzle},
      {"flare", 128, flare},
      {"ring", 256, ring},
      {"scorch", 256, scorch},
      {"crater", 256, crater},
  };
  std::vector<std::future<bool>> jobs;
  for (const Image& image : images) {
    const std::filesystem::path path = folder / (std::string(image.name) + ".png");
    // path and image are captured by value because the list is local and may be gone while a task
    // still runs. A future from std::async waits for its task when destroyed, so dropping the
    // returned vector blocks until the images are done.
    jobs.push_back(std::async(std::launch::async, [path, image] { return paint_png(path, image.px, image.paint); }));
  }
  return jobs;
}

}  // namespace quarn
