#pragma once

#include <optional>
#include <string_view>

namespace quarn {

// A linear RGBA colour with components 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  // "#rrggbb" or "#rrggbbaa" (the '#' is optional); nothing for anything else.
  static std::optional<Color> from_hex(std::string_view text);
  // As from_hex, white when the text is not a colour (for the code's own constant palette).
  static Color hex(std::string_view text);
  static Color rgb8(int r, int g, int b, float alpha = 1.0f);

  Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  Color lerp(const Color& to, float t) const;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

}  // namespace quarn
