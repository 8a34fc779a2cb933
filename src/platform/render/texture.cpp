/*
 * Holds texels in one of three forms (8-bit RGBA, float RGBA or packed RGB9E5) until gl_handle
 * sends them to GL and frees them. The factories fill exactly one of the vectors, and load picks
 * the form from the file's contents rather than its extension. set_image refills the 8-bit vector
 * and marks the texture stale, which makes the next gl_handle call overwrite the existing GL
 * texture instead of creating one.
 */
#include "platform/render/texture.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "core/files.h"
#include "platform/render/radiance_image.h"

namespace quarn {

std::shared_ptr<Texture> Texture::from_image(const RgbaImage& image) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->width_ = image.width();
  texture->height_ = image.height();
  texture->bytes_ = image.bytes();
  return texture;
}

std::shared_ptr<Texture> Texture::from_float_rgba(int width, int height, std::vector<float> texels) {
  // Four floats per texel, so a 2x2 image needs exactly 16. The product is taken in size_t because
  // it could overflow an int.
  if (width <= 0 || height <= 0 ||
      texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return nullptr;
  }
  std::shared_ptr<Texture> texture(new Texture());
  texture->width_ = width;
  texture->height_ = height;
  texture->float_texels_ = std::move(texels);
  texture->float_ = true;
  return texture;
}

std::shared_ptr<Texture> Texture::from_rgb9e5(int width, int height, std::vector<std::uint32_t> texels) {
  if (width <= 0 || height <= 0 ||
      texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return nullptr;
  }
  std::shared_ptr<Texture> texture(new Texture());
  texture->width_ = width;
  texture->height_ = height;
  texture->rgb9e5_texels_ = std::move(texels);
  // Packed texels count as float as well, so is_float() alone does not tell which vector holds the
  // data.
  texture->float_ = true;
  return texture;
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& path) {
  const auto file = read_file(path);
  // stb_image takes the length as an int, so larger files are refused before the cast.
  if (!file || file->empty() || file->size() > 0x7fffffffu) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(file->data());
  const int size = static_cast<int>(file->size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_is_hdr_from_memory(data, size) != 0) {
    // Our own reader for the common RGBE files, a quarter of the memory; stb_image for the rest.
    if (RadianceImage image; read_radiance(*file, image)) {
      return from_rgb9e5(image.width, image.height, std::move(image.texels));
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    float* texels = stbi_loadf_from_memory(data, size, &width, &height, &channels, 4);
    if (texels == nullptr) return nullptr;
    std::vector<float> copy(texels,
                            texels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(texels);
    return from_float_rgba(width, height, std::move(copy));
  }
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (pixels == nullptr) return nullptr;
  std::shared_ptr<Texture> texture(new Texture());
  texture->width_ = width;
  texture->height_ = height;
  texture->bytes_.assign(pixels,
                         pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return texture;
}

// Once the texture has been uploaded, this needs a current GL context too.
Texture::~Texture() {
  if (handle_ != 0) glDeleteTextures(1, &handle_);
}

bool Texture::set_image(const RgbaImage& image) {
  // The size must match because the update writes into the storage GL has already allocated.
  if (is_float() || image.width() != width_ || image.height() != height_) return false;
  bytes_ = image.bytes();
  stale_ = true;
  return true;
}

unsigned Texture::gl_handle() {
  // Only reached after a first upload. Replacing the image twice before this point uploads just
  // the latest one, and wrap, filter and sRGB settings changed since the first upload have no
  // effect.
  if (handle_ != 0 && stale_) {
    glBindTexture(GL_TEXTURE_2D, handle_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes_.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    stale_ = false;
    release_texels();
  }
  if (handle_ != 0) return handle_;
  // An image replaced before the first upload is already in bytes_. Left set, the flag would make
  // the next call upload again from the freed vector.
  stale_ = false;
  glGenTextures(1, &handle_);
  glBindTexture(GL_TEXTURE_2D, handle_);
  // Tested before is_float(), which is true for packed texels too but would read the empty float
  // vector.
  if (!rgb9e5_texels_.empty()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB9_E5, width_, height_, 0, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV,
                 rgb9e5_texels_.data());
  } else if (is_float()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width_, height_, 0, GL_RGBA, GL_FLOAT, float_texels_.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width_, height_, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, bytes_.data());
  }
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint mag = filter_linear ? GL_LINEAR : GL_NEAREST;
  // Without mipmaps the minifying filter must not be a mipmap one, or GL would treat the texture
  // as incomplete.
  const GLint min = mipmaps ? (filter_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  release_texels();
  return handle_;
}

void Texture::release_texels() {
  // Swapping with a temporary gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(bytes_);
  std::vector<float>().swap(float_texels_);
  std::vector<std::uint32_t>().swap(rgb9e5_texels_);
}

}  // namespace quarn
