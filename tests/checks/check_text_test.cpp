/*
 * Checks how numbers are turned into text and whole values for check lines: snapped() rounds to a
 * fixed number of decimals, and whole() drops the fraction.
 */
#include "checks/check_text.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(CheckTextTest, SnapsToTheNearestMultipleOfTheStep) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // With no decimals 12.5 is a tie, and it goes to 12 rather than 13.
  const Case cases[] = {
      {1799.99999999, 1, "1800.0"}, {0.0114, 3, "0.011"}, {-0.999, 2, "-1.00"},
      {-0.004, 2, "0.00"},  // no negative zero
      {12.5, 0, "12"},      {-1.0, 2, "-1.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(snapped(c.value, c.decimals), c.expected) << c.value;
}

TEST(CheckTextTest, WholePartTruncatesTowardZero) {
  EXPECT_EQ(whole(111.9), 111);
  EXPECT_EQ(whole(-5.7), -5);
}

}  // namespace
}  // namespace quarn
