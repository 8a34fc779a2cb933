/*
 * Turns a per-pixel material function into colour, normal and ORM images and saves them as JPEGs.
 * MaterialMaps::paint first stores all texels, then derives the normals from neighbouring heights,
 * and write passes the three buffers to write_rgb_jpeg. That function encodes in memory before
 * handing the bytes to write_file_atomic.
 */
#include "material_maps.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/files.h"

namespace quarn {

namespace {

constexpr int JPEG_QUALITY = 88;

std::uint8_t byte_of(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

void append_bytes(void* context, void* data, int size) {
  // The encoder delivers its output in several chunks, so this must append, never replace.
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// `width` and `height` must be whole multiples of the tile size, because a wrapped neighbour in a
// cut-off tile could lie outside the image.
MaterialMaps MaterialMaps::paint(int width, int height, int tile_w, int tile_h,
                                 const std::function<MaterialTexel(int, int)>& texel_at) {
  MaterialMaps maps;
  maps.width = width;
  maps.height = height;
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<MaterialTexel> texels(count);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texels[static_cast<std::size_t>(y) * width + x] = texel_at(x, y);
  }
  const auto at = [&](int x, int y) -> const MaterialTexel& {
    return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  };
  // The neighbour `step` pixels away, wrapped inside the tile of (x, y).
  const auto wrapped = [](int v, int step, int tile) {
    // Adding `tile` keeps the remainder from going negative: with 256-pixel tiles, 256 stepped by
    // -1 gives 511, and 255 stepped by 1 gives 0.
    return v - v % tile + (v % tile + step + tile) % tile;
  };
  maps.color.resize(count * 3);
  maps.normal.resize(count * 3);
  maps.orm.resize(count * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const MaterialTexel& t = at(x, y);
      const double dx = at(wrapped(x, 1, tile_w), y).height - at(wrapped(x, -1, tile_w), y).height;
      // Image rows run down; the normal's y points up the image.
      const double dy = at(x, wrapped(y, -1, tile_h)).height - at(x, wrapped(y, 1, tile_h)).height;
      // The heights are two pixels apart, hence the half. A drop of 4 to the right gives nx = 2,
      // length 2.236 and a red byte of 242; flat ground gives 128, 128, 255.
      const double nx = -dx * 0.5, ny = -dy * 0.5, length = std::sqrt(nx * nx + ny * ny + 1.0);
      const std::size_t k = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
      maps.color[k] = byte_of(t.r);
      maps.color[k + 1] = byte_of(t.g);
      maps.color[k + 2] = byte_of(t.b);
      maps.normal[k] = byte_of(nx / length * 0.5 + 0.5);
      maps.normal[k + 1] = byte_of(ny / length * 0.5 + 0.5);
      maps.normal[k + 2] = byte_of(1.0 / length * 0.5 + 0.5);
      maps.orm[k] = byte_of(t.occlusion);
      maps.orm[k + 1] = byte_of(t.roughness);
      maps.orm[k + 2] = byte_of(t.metal);
    }
  }
  return maps;
}

bool MaterialMaps::write(const std::filesystem::path& folder, const std::string& stem) const {
  bool ok = write_rgb_jpeg(folder / (stem + "_color.jpg"), color, width, height);
  // The call stands before `&& ok` so that this image is still written after an earlier one
  // failed.
  ok = write_rgb_jpeg(folder / (stem + "_normal.jpg"), normal, width, height) && ok;
  return write_rgb_jpeg(folder / (stem + "_orm.jpg"), orm, width, height) && ok;
}

// `rgb` must hold width * height * 3 bytes, rows packed without padding.
bool write_rgb_jpeg(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgb, int width,
                    int height) {
  std::string out;
  stbi_write_jpg_to_func(append_bytes, &out, width, height, 3, rgb.data(), JPEG_QUALITY);
  const Result r = write_file_atomic(path, out);
  if (!r.ok) fmt::print(stderr, "texgen: cannot write {}: {}\n", path.string(), r.error);
  return r.ok;
}

}  // namespace quarn
