/*
 * Every draw goes through next_u32, which advances one 64-bit state, so the number and order of
 * calls decide all later values. The constructors and randomize start the stream through seed,
 * which adds the seed value between two steps. randfn takes two draws and keeps no spare value
 * back, so state_ alone marks the position in the stream.
 */
#include "core/rng.h"

#include <cmath>
#include <random>

namespace quarn {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 1442695040888963407ULL;
}  // namespace

void Rng::seed(std::uint64_t seed_value) {
  state_ = 0;
  inc_ = kStream | 1u;
  next_u32();
  state_ += seed_value;
  next_u32();
}

std::uint64_t Rng::randomize() {
  std::random_device device;
  const std::uint64_t value = (std::uint64_t{device()} << 32) | device();
  seed(value);
  return value;
}

std::uint32_t Rng::next_u32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // With rot 0 the mask turns a left shift by 32, undefined for a 32-bit value, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// The largest draw is 16777215 / 16777216, still below 1.
float Rng::randf() { return static_cast<float>(next_u32() >> 8) * (1.0f / 16777216.0f); }

float Rng::randf_range(float from, float to) { return from + (to - from) * randf(); }

float Rng::randfn(float mean, float deviation) {
  // 1 - u keeps the logarithm finite.
  const double u1 = 1.0 - static_cast<double>(randf());
  const double u2 = static_cast<double>(randf());
  const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  return mean + deviation * static_cast<float>(z);
}

}  // namespace quarn
