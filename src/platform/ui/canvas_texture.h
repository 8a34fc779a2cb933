#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"

namespace quarn {

// An RGBA8 image held on the CPU for 2D drawing. The GL renderer uploads it on first use and again
// whenever `version()` changes, so images filled pixel by pixel or updated from raw bytes show at once.
class CanvasTexture {
 public:
  CanvasTexture(int width, int height);

  // Decodes a PNG or JPEG file; nothing when it is missing or not an image.
  static std::shared_ptr<CanvasTexture> load_file(const std::filesystem::path& path);
  static std::shared_ptr<CanvasTexture> decode(std::string_view bytes);
  // Raw 8-bit RGBA rows, top row first; nothing when the byte count does not match the size.
  static std::shared_ptr<CanvasTexture> from_rgba(int width, int height, std::vector<std::uint8_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

  void set_pixel(int x, int y, Color color);
  Color pixel(int x, int y) const;
  // Replaces every pixel; refused (false) when the byte count does not match the size.
  bool update_rgba(const std::vector<std::uint8_t>& pixels);
  // Writes a rectangle of pixels (rows of `w` RGBA8 values) at (x, y), clipped to the image.
  void write_region(int x, int y, int w, int h, const std::uint8_t* rgba);
  void clear();

  bool linear_filter = true;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace quarn
