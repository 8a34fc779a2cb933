/*
 * Checks half_to_float and float_to_half against fixed values, against each other over the finite
 * codes, and for rounding.
 */
#include "core/half_float.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(HalfFloat, DecodesTheDocumentedValues) {
  // 0x3C00 has exponent 15 and no fraction, 2^(15-15) = 1; 0xC000 has the sign bit and exponent
  // 16, hence -2.
  EXPECT_EQ(half_to_float(0x3C00), 1.0f);
  EXPECT_EQ(half_to_float(0xC000), -2.0f);
  EXPECT_EQ(half_to_float(0x0001), std::ldexp(1.0f, -24));
  EXPECT_TRUE(std::isnan(half_to_float(0x7C00)));  // infinity reads as not-a-number
  EXPECT_TRUE(std::isnan(half_to_float(0xFE00)));
  EXPECT_EQ(half_to_float(0x0000), 0.0f);
  EXPECT_EQ(half_to_float(0x7BFF), 65504.0f);
}

TEST(HalfFloat, EncodeRoundTripsEveryFiniteHalf) {
  for (std::uint32_t bits = 0; bits < 0x10000; ++bits) {
    const auto h = static_cast<std::uint16_t>(bits);
    // Codes with exponent 31 read as not-a-number, which never compares equal and cannot round
    // trip.
    if (((h >> 10) & 0x1F) == 31) continue;
    const float f = half_to_float(h);
    if (f == 0.0f) continue;  // both zeros
    EXPECT_EQ(float_to_half(f), h) << std::hex << bits;
  }
}

TEST(HalfFloat, EncodeRoundsToNearest) {
  // Halves are 1 apart between 1024 and 2048, and 1/128 apart between 8 and 16: 12.56 * 128 =
  // 1607.68, rounded to 1608, gives 12.5625.
  EXPECT_EQ(half_to_float(float_to_half(1800.3f)), 1800.0f);
  EXPECT_EQ(half_to_float(float_to_half(12.56f)), 12.5625f);
}

}  // namespace
}  // namespace quarn
