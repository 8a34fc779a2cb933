#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace quarn {

// An 8-bit RGBA picture, rows top to bottom: what a render to an image returns and what PNG files hold.
class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

  static std::optional<RgbaImage> load_png(const std::filesystem::path& path);
  Result save_png(const std::filesystem::path& path) const;
  // Baseline JPEG of the colour channels (alpha dropped) at `quality` 1..100.
  Result save_jpg(const std::filesystem::path& path, int quality) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  glm::u8vec4 pixel(int x, int y) const;
  void set_pixel(int x, int y, glm::u8vec4 value);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  // Share of pixels whose channels differ by more than `tolerance` (1.0 when the sizes differ).
  double differing_fraction(const RgbaImage& other, int tolerance) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quarn
