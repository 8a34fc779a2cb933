/*
 * Makes repeatable noise from a seed alone: value blends four hashed lattice corners, and fbm sums
 * value at halving scales and strengths.
 */
#include "noise.h"

#include <cmath>

namespace quarn {

double Noise::hash(int i, int j) const {
  std::uint32_t h =
      seed_ ^ (static_cast<std::uint32_t>(i) * 0x8da6b343u) ^ (static_cast<std::uint32_t>(j) * 0xd8163841u);
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // Keeps the top 24 bits and divides by 2^24, so the largest result stays just under 1.
  return static_cast<double>(h >> 8) / 16777216.0;
}

double Noise::value(double x, double z, double scale) const {
  const double u = x / scale;
  const double v = z / scale;
  // Floor rather than a cast: -0.25 falls in cell -1 with fraction 0.75, so the noise stays
  // continuous across zero.
  const double fu = std::floor(u);
  const double fv = std::floor(v);
  const int i = static_cast<int>(fu);
  const int j = static_cast<int>(fv);
  double tu = u - fu;
  double tv = v - fv;
  tu = tu * tu * (3.0 - 2.0 * tu);
  tv = tv * tv * (3.0 - 2.0 * tv);
  const double a = hash(i, j);
  const double b = hash(i + 1, j);
  const double c = hash(i, j + 1);
  const double d = hash(i + 1, j + 1);
  return (a + (b - a) * tu) * (1.0 - tv) + (c + (d - c) * tu) * tv;
}

double Noise::fbm(double x, double z, double scale, int octaves) const {
  double sum = 0.0;
  double amplitude = 0.5;
  double total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    sum += value(x + o * 137.0, z - o * 71.0, scale) * amplitude;
    total += amplitude;
    amplitude *= 0.5;
    scale *= 0.5;
  }
  // Two octaves weigh 0.5 + 0.25, so their sum is divided by 0.75; octaves must be at least 1.
  return sum / total;
}

}  // namespace quarn
