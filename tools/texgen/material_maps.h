#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace quarn {

// One texel of a painted material: sRGB colour, height in pixels (for the normal map), ambient
// occlusion, roughness and metalness, each 0..1.
struct MaterialTexel {
  double r = 0.0, g = 0.0, b = 0.0;
  double height = 0.0;
  double occlusion = 1.0;
  double roughness = 0.8;
  double metal = 0.0;
};

// A material painted into three RGB images of width x height: colour (sRGB), tangent-space normal
// (x right, y up the image, z out of the surface) from the height's slopes, and ORM (occlusion,
// roughness, metalness). The image is a grid of tiles of tile_w x tile_h pixels; slopes wrap inside
// each tile, so every tile repeats without a seam.
struct MaterialMaps {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> color, normal, orm;

  static MaterialMaps paint(int width, int height, int tile_w, int tile_h,
                            const std::function<MaterialTexel(int x, int y)>& texel_at);
  // Writes <stem>_color.jpg, <stem>_normal.jpg and <stem>_orm.jpg; false when one could not be written.
  bool write(const std::filesystem::path& folder, const std::string& stem) const;
};

// An RGB JPEG through a temporary file; reports a failure on stderr.
bool write_rgb_jpeg(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgb, int width,
                    int height);

}  // namespace quarn
