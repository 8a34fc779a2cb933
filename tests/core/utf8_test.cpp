/*
 * Checks that cutting, counting, trimming, decoding and encoding UTF-8 text work on code points.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(Utf8, CutCountsCodePointsNotBytes) {
  struct Case {
    const char* text;
    std::size_t n;
    const char* expected;
  };
  const Case cases[] = {
      {"预设名称很长很长", 2, "预设"},
      {"abc", 5, "abc"},
      {"a预b", 2, "a预"},
      {"", 3, ""},
      {"预设", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_cut(c.text, c.n), c.expected) << c.text;
  EXPECT_EQ(utf8_length("预设 2"), 4u);
}

TEST(Utf8, TrimRemovesAsciiAndIdeographicSpaces) {
  // The bytes E3 80 80 are U+3000, the ideographic space.
  EXPECT_EQ(utf8_trim("\xE3\x80\x80 预设 \t\xE3\x80\x80"), "预设");
  EXPECT_EQ(utf8_trim("\xE3\x80\x80"), "");
  EXPECT_EQ(utf8_trim("a b"), "a b");
}

TEST(Utf8, InvalidBytesDecodeAsReplacement) {
  // FF can never start a sequence, and E4 B8 lacks its third byte; each of these three bytes
  // counts separately, giving four code points with the a.
  const auto cps = utf8_decode("a\xFF\xE4\xB8");
  ASSERT_EQ(cps.size(), 4u);
  EXPECT_EQ(cps[1], U'\uFFFD');
  EXPECT_EQ(utf8_encode(U'预'), "预");
}

}  // namespace
}  // namespace quarn
