#pragma once

#include <cstdint>

namespace quarn {

// Decodes an IEEE half-precision value. Exponent 31 reads as not-a-number, infinities included.
float half_to_float(std::uint16_t bits);

// Encodes with round-to-nearest-even; used by the map generator and tests.
std::uint16_t float_to_half(float value);

}  // namespace quarn
