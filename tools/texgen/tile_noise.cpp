/*
 * Makes repeatable noise whose lattice wraps at the image edges. Every pattern rests on
 * hash_wrapped, which depends only on the seed and a wrapped lattice point; value blends four such
 * hashes, fbm sums calls of value, and cracks uses the hashes as cell points.
 */
#include "tile_noise.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

int wrap(int i, int period) {
  // C++ keeps the sign in %, so the period is added before the second one: wrap(-1, 5) is (-1 + 5)
  // % 5 = 4.
  return ((i % period) + period) % period;
}

double smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

double TileNoise::hash(int x, int y, int period) const {
  return hash_wrapped(wrap(x, period), wrap(y, period));
}

double TileNoise::hash_wrapped(int x, int y) const {
  std::uint32_t h = seed_;
  h ^= static_cast<std::uint32_t>(x) * 0x27d4eb2du;
  h = (h ^ (h >> 15)) * 0x85ebca6bu;
  h ^= static_cast<std::uint32_t>(y) * 0x165667b1u;
  h = (h ^ (h >> 13)) * 0xc2b2ae35u;
  h ^= h >> 16;
  return static_cast<double>(h) / 4294967296.0;
}

double TileNoise::value(double u, double v, int period) const {
  const double x = u * period;
  const double y = v * period;
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  const double fx = smooth(x - ix);
  const double fy = smooth(y - iy);
  const int x0 = wrap(ix, period);
  const int y0 = wrap(iy, period);
  const int x1 = x0 + 1 == period ? 0 : x0 + 1;
  const int y1 = y0 + 1 == period ? 0 : y0 + 1;
  const double a = hash_wrapped(x0, y0);
  const double b = hash_wrapped(x1, y0);
  const double c = hash_wrapped(x0, y1);
  const double d = hash_wrapped(x1, y1);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

double TileNoise::fbm(double u, double v, int period, int octaves) const {
  double sum = 0.0;
  double weight = 0.5;
  double total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    // The shift per octave keeps the lattices from sharing corners. Tiling survives it because
    // value wraps. At least one octave is needed, or total stays 0.
    sum += weight * value(u + 0.37 * i, v + 0.61 * i, period << i);
    total += weight;
    weight *= 0.5;
  }
  return sum / total;
}

double TileNoise::cracks(double u, double v, int period) const {
  const double x = u * period;
  const double y = v * period;
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  double nearest = 1e9;
  double second = 1e9;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      // The position uses the unwrapped cell and the hash the wrapped one, so points continue
      // across the edge.
      const double px = ix + dx + hash(ix + dx, iy + dy, period);
      const double py = iy + dy + hash(ix + dx + 71, iy + dy + 13, period);
      const double d = std::hypot(px - x, py - y);
      if (d < nearest) {
        second = nearest;
        nearest = d;
      } else if (d < second) {
        second = d;
      }
    }
  }
  // The two distances are equal on a border between cells: a gap of 0.05 gives 0.7, and 1/6 or
  // more gives 0.
  return std::clamp(1.0 - (second - nearest) * 6.0, 0.0, 1.0);
}

}  // namespace quarn
