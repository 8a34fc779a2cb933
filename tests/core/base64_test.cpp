/*
 * Checks base64_encode and base64_decode against fixed texts, each other and malformed input. A
 * refused text gives an empty result, so it is tested before being read.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

struct Vector {
  const char* plain;
  const char* encoded;
};

// RFC 4648 section 10.
constexpr Vector kVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, RfcVectorsRoundTrip) {
  for (const auto& v : kVectors) {
    const std::string plain = v.plain;
    std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(base64_encode(bytes), v.encoded) << plain;
    const auto decoded = base64_decode(v.encoded);
    ASSERT_TRUE(decoded) << v.encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
  }
}

TEST(Base64, DecodeAcceptsWhiteSpaceAndMissingPadding) {
  // Seven symbols carry 42 bits: the five bytes of "fooba" and two spare bits, so the final = adds
  // no data.
  for (const char* text : {"Zm9v\nYmE", "Zm 9vYmE", "Zm9vYmE=\n", " Zm9v\r\nYm E"}) {
    const auto a = base64_decode(text);
    ASSERT_TRUE(a) << text;
    EXPECT_EQ(std::string(a->begin(), a->end()), "fooba") << text;
  }
}

TEST(Base64, DecodeRefusesMalformedText) {
  // In order: a symbol outside the alphabet, a lone symbol of six bits, data after padding,
  // padding first, and a fifth symbol that cannot fill a byte.
  for (const char* bad : {"Zm9v!", "Z", "Zg=a", "=Zg", "Zm9vY"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}

TEST(Base64, BinaryBytesRoundTrip) {
  std::vector<std::uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
  EXPECT_EQ(*base64_decode(base64_encode(bytes)), bytes);
}

}  // namespace
}  // namespace quarn
