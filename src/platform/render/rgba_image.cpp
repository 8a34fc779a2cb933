/*
 * Holds an image as one tightly packed array of 8-bit RGBA pixels, row after row, and moves it to
 * and from image files. Loading decodes a whole file from memory into that layout. Saving encodes
 * into a string first and writes the file only once encoding has succeeded, so an encoder failure
 * leaves the destination untouched. Pixel access and comparison index the same array directly.
 */
#include "platform/render/rgba_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>

#include "core/files.h"

namespace quarn {

RgbaImage::RgbaImage(int width, int height, glm::u8vec4 fill)
    : width_(width),
      height_(height),
      bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
  for (std::size_t i = 0; i < bytes_.size(); i += 4) {
    bytes_[i] = fill.r;
    bytes_[i + 1] = fill.g;
    bytes_[i + 2] = fill.b;
    bytes_[i + 3] = fill.a;
  }
}

std::optional<RgbaImage> RgbaImage::load_png(const std::filesystem::path& path) {
  const auto file = read_file(path);
  // The decoder takes its length as an int, so larger files are refused before the cast below.
  if (!file || file->size() > 0x7fffffffu) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 forces RGBA output whatever the file stores, so the buffer matches the size of
  // bytes_ that the copy relies on.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file->data()),
                                          static_cast<int>(file->size()), &width, &height, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  RgbaImage image(width, height);
  std::copy(pixels, pixels + image.bytes_.size(), image.bytes_.begin());
  stbi_image_free(pixels);
  return image;
}

namespace {

void append_encoded(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

Result RgbaImage::save_png(const std::filesystem::path& path) const {
  if (empty()) return Result::failure("图像为空，无法保存");
  std::string encoded;
  if (stbi_write_png_to_func(append_encoded, &encoded, width_, height_, 4, bytes_.data(), width_ * 4) == 0) {
    return Result::failure("PNG 编码失败");
  }
  return write_file_atomic(path, encoded);
}

Result RgbaImage::save_jpg(const std::filesystem::path& path, int quality) const {
  if (empty()) return Result::failure("图像为空，无法保存");
  std::string encoded;
  if (stbi_write_jpg_to_func(append_encoded, &encoded, width_, height_, 4, bytes_.data(),
                             std::clamp(quality, 1, 100)) == 0) {
    return Result::failure("JPEG 编码失败");
  }
  return write_file_atomic(path, encoded);
}

glm::u8vec4 RgbaImage::pixel(int x, int y) const {
  // Coordinates are not checked, so callers must keep them inside the image. At width 10, pixel
  // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {bytes_[at], bytes_[at + 1], bytes_[at + 2], bytes_[at + 3]};
}

void RgbaImage::set_pixel(int x, int y, glm::u8vec4 value) {
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  bytes_[at] = value.r;
  bytes_[at + 1] = value.g;
  bytes_[at + 2] = value.b;
  bytes_[at + 3] = value.a;
}

// A pixel counts once if any channel, alpha included, differs by more than the tolerance; one such
// pixel in a 2x2 image gives 0.25. Mismatched sizes count as wholly different.
double RgbaImage::differing_fraction(const RgbaImage& other, int tolerance) const {
  if (width_ != other.width_ || height_ != other.height_) return 1.0;
  if (empty()) return 0.0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < bytes_.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (std::abs(int(bytes_[i + c]) - int(other.bytes_[i + c])) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(width_) * static_cast<double>(height_));
}

}  // namespace quarn
