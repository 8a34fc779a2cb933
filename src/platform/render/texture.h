#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/rgba_image.h"

namespace quarn {

// A 2D texture: 8-bit or float RGBA texels kept on the CPU until the renderer uploads them on first use;
// the GPU copy is the only one from then on.
class Texture {
 public:
  static std::shared_ptr<Texture> from_image(const RgbaImage& image);
  // Float texels for HDR panoramas, rows top to bottom.
  static std::shared_ptr<Texture> from_float_rgba(int width, int height, std::vector<float> texels);
  // HDR texels packed as RGB9E5 (see RadianceImage), rows top to bottom.
  static std::shared_ptr<Texture> from_rgb9e5(int width, int height, std::vector<std::uint32_t> texels);
  // PNG or JPEG (8-bit) and Radiance HDR (float); nothing when the file is missing or unreadable.
  static std::shared_ptr<Texture> load(const std::filesystem::path& path);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool is_float() const { return float_; }

  // Settings read at upload. 8-bit colour images are sRGB-encoded and read back linear; masks,
  // normal maps and other data images must clear `srgb`.
  bool srgb = true;
  bool repeat = true;
  bool filter_linear = true;
  bool mipmaps = true;

  // Replaces the texels of an 8-bit texture (damage maps rewritten during play); uploaded at next use,
  // then freed again.
  // Refused (false) for a float texture or a different size.
  bool set_image(const RgbaImage& image);

  // The GL texture name, uploading first if needed. Needs a current GL context.
  unsigned gl_handle();

 private:
  Texture() = default;
  void release_texels();
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<float> float_texels_;
  std::vector<std::uint32_t> rgb9e5_texels_;
  unsigned handle_ = 0;
  bool float_ = false;
  bool stale_ = false;
};

}  // namespace quarn
