#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// Standard Base64 (RFC 4648, section 4) with '=' padding.
std::string base64_encode(const std::uint8_t* data, std::size_t size);
std::string base64_encode(const std::vector<std::uint8_t>& bytes);

// Decodes padded or unpadded Base64; ASCII white space is skipped. Returns nothing on any other
// character outside the alphabet, misplaced padding or a dangling single character.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace quarn
