/*
 * Checks that a seed fixes the stream of Rng, and that large samples have the expected range, mean
 * and deviation. The seeds are constants, so the statistical limits give the same verdict on every
 * run.
 */
#include "core/rng.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(Rng, SameSeedSameStreamAndKnownFirstValues) {
  Rng a(42), b(42), c(43);
  std::uint32_t first = a.next_u32();
  EXPECT_EQ(first, b.next_u32());
  EXPECT_NE(first, c.next_u32());
  // Pinned so a change of algorithm (which would split lockstep clients of two versions) is seen.
  Rng pinned(1);
  EXPECT_EQ(pinned.next_u32(), 0x54352D7Fu);
}

TEST(Rng, UniformStaysInRangeWithSensibleMean) {
  Rng r(7);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.randf();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Rng, NormalHasMeanAndDeviation) {
  Rng r(9);
  double sum = 0, sq = 0;
  constexpr int n = 100000;
  for (int i = 0; i < n; ++i) {
    const double v = r.randfn(3.0f, 2.0f);
    ASSERT_TRUE(std::isfinite(v));
    sum += v;
    sq += v * v;
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 3.0, 0.03);
  // The deviation is the root of the mean square less the squared mean: near 13 - 9 = 4 here, so
  // 2.
  EXPECT_NEAR(std::sqrt(sq / n - mean * mean), 2.0, 0.03);
}

}  // namespace
}  // namespace quarn
