/*
 * Turns a Radiance file into packed shared-exponent texels. The header is walked line by line to
 * the size line, then scanlines are decoded one at a time into four byte planes. A table indexed
 * by the exponent byte then packs each pixel with shifts alone. The result reaches the caller's
 * image only after the last scanline has decoded.
 */
#include "platform/render/radiance_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace quarn {

namespace {

// Sides stay below this, so a width fits the 15 bits that a coded scanline's header has for it.
constexpr int MAX_SIDE = 32768;

// How each RGBE exponent byte packs: value = m * 2^(e - 136) per channel in both formats, so a texel
// takes the mantissas doubled and shifted right by `shift`, and the exponent e - 113 (at least 0).
struct ExponentPacking {
  std::uint32_t exponent_bits;  // already in place
  std::uint8_t shift;           // 10 or more: the texel is 0
  bool overflow;                // beyond the format: the largest texel
};

// Built on first use and shared by later calls.
const std::array<ExponentPacking, 256>& exponent_packing() {
  static const std::array<ExponentPacking, 256> table = [] {
    std::array<ExponentPacking, 256> t{};
    for (int e = 0; e < 256; ++e) {
      const int exponent = e - 113;
      // Exponent byte 128 gives exponent 15 and shift 0: mantissa 128 doubles to 256, and 256 *
      // 2^(15 - 24) is 0.5, as is 128 * 2^(128 - 136). Byte 110 would need exponent -3, so it
      // takes 0 and shift 3. Byte 0 means black, and shift 10 clears even the largest doubled
      // mantissa, 510.
      t[static_cast<std::size_t>(e)] = {static_cast<std::uint32_t>(std::clamp(exponent, 0, 31)) << 27,
                                        static_cast<std::uint8_t>(e == 0 ? 10 : std::clamp(-exponent, 0, 10)),
                                        exponent > 31};
    }
    return t;
  }();
  return table;
}

// Parses "-Y <height> +X <width>".
bool read_size_line(std::string_view line, int& width, int& height) {
  if (line.substr(0, 3) != "-Y ") return false;
  const char* at = line.data() + 3;
  const char* end = line.data() + line.size();
  auto read = std::from_chars(at, end, height);
  if (read.ec != std::errc() || end - read.ptr < 4 || std::string_view(read.ptr, 4) != " +X ") return false;
  read = std::from_chars(read.ptr + 4, end, width);
  // The number must end the line, so trailing text, even a carriage return, is refused. A minus
  // sign parses but fails the range test.
  return read.ec == std::errc() && read.ptr == end && width > 0 && height > 0 && width < MAX_SIDE &&
         height < MAX_SIDE;
}

// One scanline into four planes of `width` bytes (red, green, blue, exponent), from `at`; false when the
// data does not add up.
bool read_scanline(const std::uint8_t*& at, const std::uint8_t* end, int width, std::uint8_t* planes) {
  // A coded scanline opens with 2, 2 and its width in two bytes, high byte first: 1024 is 2, 2, 4,
  // 0. Anything else is read as flat pixels.
  const bool coded = width >= 8 && width < MAX_SIDE && end - at >= 4 && at[0] == 2 && at[1] == 2 &&
                     (at[2] & 0x80) == 0 && ((at[2] << 8) | at[3]) == width;
  if (!coded) {
    const auto bytes = static_cast<std::ptrdiff_t>(width) * 4;
    if (end - at < bytes) return false;
    for (int x = 0; x < width; ++x) {
      for (int channel = 0; channel < 4; ++channel) planes[channel * width + x] = at[x * 4 + channel];
    }
    at += bytes;
    return true;
  }
  at += 4;
  for (int channel = 0; channel < 4; ++channel) {
    std::uint8_t* plane = planes + channel * width;
    int x = 0;
    while (x < width) {
      if (at >= end) return false;
      int count = *at++;
      // Above 128 the count means a run of one repeated byte, 131 being three copies; up to 128 it
      // is that many literal bytes.
      if (count > 128) {
        count -= 128;
        if (x + count > width || at >= end) return false;
        std::memset(plane + x, *at++, static_cast<std::size_t>(count));
      } else {
        // A zero count would not move along the scanline, so it counts as damage.
        if (count == 0 || x + count > width || end - at < count) return false;
        std::memcpy(plane + x, at, static_cast<std::size_t>(count));
        at += count;
      }
      x += count;
    }
  }
  return true;
}

}  // namespace

// On failure `image` is left as it was.
bool read_radiance(std::string_view file, RadianceImage& image) {
  if (file.substr(0, 10) != "#?RADIANCE" && file.substr(0, 6) != "#?RGBE") return false;
  // Header lines up to an empty line, then the size line.
  std::size_t pos = file.find('\n');
  bool format_ok = false;
  while (pos != std::string_view::npos) {
    const std::size_t next = file.find('\n', pos + 1);
    if (next == std::string_view::npos) return false;
    const std::string_view line = file.substr(pos + 1, next - pos - 1);
    pos = next;
    if (line.empty()) break;
    if (line.substr(0, 7) == "FORMAT=") {
      if (line != "FORMAT=32-bit_rle_rgbe") return false;
      format_ok = true;
    }
  }
  // The format line is required, and an empty line must have ended the header.
  if (!format_ok || pos == std::string_view::npos) return false;
  const std::size_t size_end = file.find('\n', pos + 1);
  if (size_end == std::string_view::npos) return false;
  int width = 0;
  int height = 0;
  if (!read_size_line(file.substr(pos + 1, size_end - pos - 1), width, height)) return false;
  const auto* at = reinterpret_cast<const std::uint8_t*>(file.data()) + size_end + 1;
  const auto* end = reinterpret_cast<const std::uint8_t*>(file.data()) + file.size();
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> planes(static_cast<std::size_t>(width) * 4);
  const std::uint8_t* red = planes.data();
  const std::uint8_t* green = red + width;
  const std::uint8_t* blue = green + width;
  const std::uint8_t* exponents = blue + width;
  const std::array<ExponentPacking, 256>& packing = exponent_packing();
  for (int y = 0; y < height; ++y) {
    if (!read_scanline(at, end, width, planes.data())) return false;
    std::uint32_t* row = &texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) {
      const ExponentPacking& p = packing[exponents[x]];
      const std::uint32_t r = (static_cast<std::uint32_t>(red[x]) << 1) >> p.shift;
      const std::uint32_t g = (static_cast<std::uint32_t>(green[x]) << 1) >> p.shift;
      const std::uint32_t b = (static_cast<std::uint32_t>(blue[x]) << 1) >> p.shift;
      // Red takes bits 0 to 8, green 9 to 17, blue 18 to 26 and the exponent 27 to 31; doubled
      // mantissas reach 510 at most, so no channel spills into the next.
      row[x] = p.overflow ? 0xffffffffu : (r | (g << 9) | (b << 18) | p.exponent_bits);
    }
  }
  image.width = width;
  image.height = height;
  image.texels = std::move(texels);
  return true;
}

}  // namespace quarn
