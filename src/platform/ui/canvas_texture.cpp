/*
 * Keeps an image as one packed array of bytes, row after row, four per pixel, and builds it blank,
 * from raw pixels or by decoding a file's contents. The factories return null when their input
 * cannot be used. Writers change the array in place and then raise the version, which is how a
 * holder of an uploaded copy learns that it is stale.
 */
#include "platform/ui/canvas_texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/files.h"

namespace quarn {

namespace {

// Clamping comes before the cast, so out-of-range values saturate instead of wrapping; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t to_byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// A width or height below 1 becomes 1, so the array is never empty; it starts as transparent
// black.
CanvasTexture::CanvasTexture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0) {}

std::shared_ptr<CanvasTexture> CanvasTexture::load_file(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return nullptr;
  return decode(*bytes);
}

std::shared_ptr<CanvasTexture> CanvasTexture::decode(std::string_view bytes) {
  // The decoder takes its length as an int, so longer input is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 forces four channels whatever the file holds, so the copy below can rely on w * h
  // * 4 bytes.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return nullptr;
  auto texture = std::make_shared<CanvasTexture>(w, h);
  std::memcpy(texture->pixels_.data(), data, texture->pixels_.size());
  stbi_image_free(data);
  return texture;
}

std::shared_ptr<CanvasTexture> CanvasTexture::from_rgba(int width, int height,
                                                        std::vector<std::uint8_t> pixels) {
  if (width < 1 || height < 1) return nullptr;
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
    return nullptr;
  auto texture = std::make_shared<CanvasTexture>(width, height);
  texture->pixels_ = std::move(pixels);
  return texture;
}

void CanvasTexture::set_pixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // With a width of 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
  pixels_[at] = to_byte(color.r);
  pixels_[at + 1] = to_byte(color.g);
  pixels_[at + 2] = to_byte(color.b);
  pixels_[at + 3] = to_byte(color.a);
  ++version_;
}

Color CanvasTexture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
  return Color::rgb8(pixels_[at], pixels_[at + 1], pixels_[at + 2],
                     static_cast<float>(pixels_[at + 3]) / 255.0f);
}

bool CanvasTexture::update_rgba(const std::vector<std::uint8_t>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  ++version_;
  return true;
}

void CanvasTexture::write_region(int x, int y, int w, int h, const std::uint8_t* rgba) {
  for (int row = 0; row < h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    for (int col = 0; col < w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= width_) continue;
      const std::size_t to =
          (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(tx)) *
          4u;
      // The source index uses the unclipped column and `w`, so clipping does not shift the
      // picture: at x = -2, columns 0 and 1 are skipped and column 2 lands on x = 0.
      const std::size_t from =
          (static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)) * 4u;
      std::memcpy(&pixels_[to], rgba + from, 4);
    }
  }
  ++version_;
}

void CanvasTexture::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  ++version_;
}

}  // namespace quarn
