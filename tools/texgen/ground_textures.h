#pragma once

#include <cstdint>
#include <vector>

namespace quarn {

// The tiling ground textures of the world, as RGB rows of px x px pixels (sRGB bytes). Each repeats
// without a seam.
std::vector<std::uint8_t> paint_grass(int px);
std::vector<std::uint8_t> paint_asphalt(int px);
std::vector<std::uint8_t> paint_dirt(int px);
// The road detail images: colour about mid grey, OpenGL-style normal map, roughness (linear bytes).
std::vector<std::uint8_t> paint_road_color(int px);
std::vector<std::uint8_t> paint_road_normal(int px);
std::vector<std::uint8_t> paint_road_roughness(int px);
// Blend weights of the older map's ground, linear bytes: red dirt, green asphalt, blue grass.
std::vector<std::uint8_t> paint_ground_mask(int px);

}  // namespace quarn
