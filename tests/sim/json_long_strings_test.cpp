#include "sim/json_long_strings.h"

#include <string>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Every document must parse exactly as the plain parser parses it, failures included.
TEST(JsonLongStringsTest, SameResultAsThePlainParser) {
  const std::string long_a(5000, 'A');
  const std::string long_b(6000, 'b');
  const std::string cases[] = {
      "{\"hgrid\": \"" + long_a + "\", \"hs\": 3}",
      " \n{ \"a\" : \"" + long_a + "\" , \"b\":\"" + long_b + "\" }\n",
      // The later of two equal keys wins, lifted or not.
      "{\"a\": \"" + long_a + "\", \"a\": 1}",
      "{\"a\": 1, \"a\": \"" + long_b + "\"}",
      // Escapes and non-ASCII text stay with the lexer.
      "{\"a\": \"" + long_a + "\\n\", \"b\": \"" + long_b + "\"}",
      "{\"a\": \"" + long_a + "é\"}",
      "{\"k\\u0041y\": \"" + long_a + "\"}",
      // Long strings nested deeper are left in place.
      "{\"meta\": {\"x\": \"" + long_a + "\", \"l\": [\"]\", {\"}\": 1}]}, \"b\": \"" + long_b + "\"}",
      "{\"trees\": \"\", \"n\": [1, 2.5, -3e2, true, null]}",
      "[\"" + long_a + "\"]",
      "{}",
      // Malformed documents fail as they would anyway.
      "{\"a\": \"" + long_a + "\",}",
      "{\"a\": \"" + long_a + "\" \"b\": 1}",
      "{\"a\": \"" + long_a + "\"",
      "{\"a\": \"" + long_a,
      "{\"a\" \"" + long_a + "\"}",
      "{\"a\": \"" + long_a + "\"} trailing",
      "",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40) + " ... " + text.substr(text.size() > 40 ? text.size() - 40 : 0));
    const auto plain = parse_json(text);
    std::string error;
    const auto lifted = parse_json_lifting_long_strings(text, &error);
    ASSERT_EQ(lifted.has_value(), plain.has_value());
    if (plain) {
      EXPECT_EQ(*lifted, *plain);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace quarn
