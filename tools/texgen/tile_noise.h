#pragma once

#include <cstdint>

namespace quarn {

// Value noise that tiles: on a lattice of `period` cells per image side, wrapping at the edges, so
// a texture painted from it repeats without a seam. Coordinates run over [0, 1) per image side.
class TileNoise {
 public:
  explicit TileNoise(std::uint32_t seed) : seed_(seed) {}

  // Smooth noise in [0, 1].
  double value(double u, double v, int period) const;
  // Octaves of value(), each of twice the period and half the weight, normalised to [0, 1].
  double fbm(double u, double v, int period, int octaves) const;
  // 1 on the lines between cells of a cellular pattern, falling to 0 in their middles.
  double cracks(double u, double v, int period) const;
  // A lattice hash in [0, 1).
  double hash(int x, int y, int period) const;

 private:
  // The hash of a lattice point already inside [0, period).
  double hash_wrapped(int x, int y) const;

  std::uint32_t seed_;
};

}  // namespace quarn
