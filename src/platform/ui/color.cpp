/*
 * Converts hex text and 8-bit channel values to float colours, and blends between two colours.
 */
#include "platform/ui/color.h"

namespace quarn {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 1, so six-digit text gives an opaque colour.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits form one byte: "80" is 8 * 16 + 0 = 128, stored as about 0.502.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::hex(std::string_view text) {
  return from_hex(text).value_or(Color{});
}

Color Color::rgb8(int red, int green, int blue, float alpha) {
  return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
          static_cast<float>(blue) / 255.0f, alpha};
}

Color Color::lerp(const Color& to, float t) const {
  // `t` is not clamped, so values outside 0..1 extrapolate beyond the two colours.
  return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

}  // namespace quarn
