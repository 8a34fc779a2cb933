#include "platform/render/radiance_image.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace quarn {

namespace {

constexpr int MAX_SIDE = 32768;

// One RGBE pixel as an RGB9E5 texel: value = m * 2^(e - 136) per channel, the same in both.
std::uint32_t packed_texel(const std::uint8_t* rgbe) {
  if (rgbe[3] == 0) return 0;
  int exponent = rgbe[3] - 113;
  std::uint32_t r = static_cast<std::uint32_t>(rgbe[0]) << 1;
  std::uint32_t g = static_cast<std::uint32_t>(rgbe[1]) << 1;
  std::uint32_t b = static_cast<std::uint32_t>(rgbe[2]) << 1;
  if (exponent > 31) return 0xffffffffu;
  if (exponent < 0) {
    const int shift = -exponent;
    if (shift > 9) return 0;
    r >>= shift;
    g >>= shift;
    b >>= shift;
    exponent = 0;
  }
  return r | (g << 9) | (b << 18) | (static_cast<std::uint32_t>(exponent) << 27);
}

// Parses "-Y <height> +X <width>".
bool read_size_line(std::string_view line, int& width, int& height) {
  if (line.substr(0, 3) != "-Y ") return false;
  const char* at = line.data() + 3;
  const char* end = line.data() + line.size();
  auto read = std::from_chars(at, end, height);
  if (read.ec != std::errc() || end - read.ptr < 4 || std::string_view(read.ptr, 4) != " +X ") return false;
  read = std::from_chars(read.ptr + 4, end, width);
  return read.ec == std::errc() && read.ptr == end && width > 0 && height > 0 && width < MAX_SIDE &&
         height < MAX_SIDE;
}

// One scanline into `line` (RGBE bytes), from `at`; false when the data does not add up.
bool read_scanline(const std::uint8_t*& at, const std::uint8_t* end, int width, std::uint8_t* line) {
  const bool coded = width >= 8 && width < MAX_SIDE && end - at >= 4 && at[0] == 2 && at[1] == 2 &&
                     (at[2] & 0x80) == 0 && ((at[2] << 8) | at[3]) == width;
  if (!coded) {
    const auto bytes = static_cast<std::ptrdiff_t>(width) * 4;
    if (end - at < bytes) return false;
    std::copy(at, at + bytes, line);
    at += bytes;
    return true;
  }
  at += 4;
  for (int channel = 0; channel < 4; ++channel) {
    int x = 0;
    while (x < width) {
      if (at >= end) return false;
      int count = *at++;
      if (count > 128) {
        count -= 128;
        if (x + count > width || at >= end) return false;
        const std::uint8_t value = *at++;
        for (int k = 0; k < count; ++k) line[(x++) * 4 + channel] = value;
      } else {
        if (count == 0 || x + count > width || end - at < count) return false;
        for (int k = 0; k < count; ++k) line[(x++) * 4 + channel] = *at++;
      }
    }
  }
  return true;
}

}  // namespace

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
  if (!format_ok || pos == std::string_view::npos) return false;
  const std::size_t size_end = file.find('\n', pos + 1);
  if (size_end == std::string_view::npos) return false;
  int width = 0;
  int height = 0;
  if (!read_size_line(file.substr(pos + 1, size_end - pos - 1), width, height)) return false;
  const auto* at = reinterpret_cast<const std::uint8_t*>(file.data()) + size_end + 1;
  const auto* end = reinterpret_cast<const std::uint8_t*>(file.data()) + file.size();
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    if (!read_scanline(at, end, width, line.data())) return false;
    std::uint32_t* row = &texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) row[x] = packed_texel(&line[static_cast<std::size_t>(x) * 4]);
  }
  image.width = width;
  image.height = height;
  image.texels = std::move(texels);
  return true;
}

}  // namespace quarn
