#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// Number of code points (invalid bytes count as one each).
std::size_t utf8_length(std::string_view text);
// The first `max_code_points` code points, never a cut inside a character.
std::string utf8_cut(std::string_view text, std::size_t max_code_points);
// Strips ASCII white space and the ideographic space U+3000 from both ends.
std::string utf8_trim(std::string_view text);
// Decodes to code points; an invalid byte becomes U+FFFD.
std::vector<char32_t> utf8_decode(std::string_view text);
std::string utf8_encode(char32_t code_point);

}  // namespace quarn
