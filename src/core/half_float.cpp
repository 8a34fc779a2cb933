/*
 * Converts between 32-bit floats and 16-bit halves, which hold a sign bit, 5 exponent bits with
 * bias 15 and 10 fraction bits.
 */
#include "core/half_float.h"

#include <bit>
#include <cmath>
#include <limits>

namespace quarn {

float half_to_float(std::uint16_t bits) {
  const bool negative = (bits & 0x8000u) != 0;
  const int exponent = (bits >> 10) & 0x1F;
  const int fraction = bits & 0x3FF;
  float magnitude;
  if (exponent == 0) {
    // Exponent 0 has no implied leading 1: fraction 1 gives 2^-24, and fraction 0 a zero that
    // keeps its sign.
    magnitude = std::ldexp(static_cast<float>(fraction) / 1024.0f, -14);
  } else if (exponent == 31) {
    return std::numeric_limits<float>::quiet_NaN();
  } else {
    magnitude = std::ldexp(1.0f + static_cast<float>(fraction) / 1024.0f, exponent - 15);
  }
  return negative ? -magnitude : magnitude;
}

std::uint16_t float_to_half(float value) {
  const std::uint32_t f = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t sign = (f >> 16) & 0x8000u;
  const std::uint32_t abs = f & 0x7FFFFFFFu;
  if (abs >= 0x7F800000u) return static_cast<std::uint16_t>(sign | 0x7C00u | (abs > 0x7F800000u ? 0x200u : 0));
  // This is 65520, halfway between the largest finite half, 65504, and 65536; from here on
  // rounding gives infinity.
  if (abs >= 0x477FF000u) return static_cast<std::uint16_t>(sign | 0x7C00u);  // overflow
  if (abs < 0x38800000u) {
    // Subnormal half (or zero): shift the mantissa with round-to-nearest-even.
    if (abs < 0x33000000u) return static_cast<std::uint16_t>(sign);
    const std::uint32_t mant = (abs & 0x7FFFFFu) | 0x800000u;
    // Counts in units of 2^-24: that value has exponent field 103, so shift is 23 and half becomes
    // 1.
    const int shift = 126 - static_cast<int>(abs >> 23);
    std::uint32_t half = mant >> shift;
    const std::uint32_t rest = mant & ((1u << shift) - 1);
    const std::uint32_t halfway = 1u << (shift - 1);
    if (rest > halfway || (rest == halfway && (half & 1u))) ++half;
    return static_cast<std::uint16_t>(sign | half);
  }
  // The subtraction moves the exponent bias from 127 to 15: 1.0f is 0x3F800000 and gives 0x3C00.
  std::uint32_t half = ((abs - 0x38000000u) >> 13);
  const std::uint32_t rest = abs & 0x1FFFu;
  // A carry out of the fraction runs into the exponent, which is the next larger half.
  if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;
  return static_cast<std::uint16_t>(sign | half);
}

}  // namespace quarn
