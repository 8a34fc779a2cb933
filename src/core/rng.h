#pragma once

#include <cstdint>

namespace quarn {

// The battle's seeded generator: PCG32 (XSH RR) with its own uniform and normal draws, so the same seed
// gives the same stream with every compiler and standard library.
class Rng {
 public:
  Rng() { seed(0); }
  explicit Rng(std::uint64_t seed_value) { seed(seed_value); }

  void seed(std::uint64_t seed_value);
  // Seeds from the system's entropy; returns the seed used.
  std::uint64_t randomize();

  std::uint32_t next_u32();
  // Uniform in [0, 1) with 24 random bits, exactly representable as a float.
  float randf();
  // Uniform in [from, to).
  float randf_range(float from, float to);
  // A non-negative integer; callers take it modulo their count.
  std::uint32_t randi() { return next_u32(); }
  // Normal draw (Box-Muller, two uniforms per draw).
  float randfn(float mean, float deviation);

  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace quarn
