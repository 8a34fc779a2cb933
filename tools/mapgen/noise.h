#pragma once

#include <cstdint>

namespace quarn {

// Deterministic hash noise for the generator: the same inputs give the same value everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}

  // A hash of a lattice point in [0, 1).
  double hash(int i, int j) const;
  // Smooth value noise in [0, 1) with lattice spacing `scale` metres.
  double value(double x, double z, double scale) const;
  // Several octaves of value noise, roughly in [0, 1).
  double fbm(double x, double z, double scale, int octaves) const;

 private:
  std::uint32_t seed_;
};

}  // namespace quarn
