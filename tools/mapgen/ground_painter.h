#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_builder.h"

namespace quarn {

// Colours of a map's ground image.
struct GroundLook {
  Rgb urban{148, 142, 132};
  Rgb grass{92, 118, 68};
  Rgb forest{54, 82, 48};
  Rgb sand{196, 184, 150};
  Rgb rail{112, 102, 92};
  Rgb rock{128, 118, 104};
  Rgb water_shallow{58, 88, 96};
  Rgb water_deep{22, 44, 60};
  Rgb tree{44, 70, 40};
  double height_scale = 1.0;  // raw height units to metres, for the hill shading
};

// Draws the images the world and the HUD read, from the same data as the map file: the satellite-like
// ground image, the minimap and the ground mask (red: water, green: paved road, blue: vegetation).
class GroundPainter {
 public:
  GroundPainter(const MapBuilder& map, GroundLook look) : map_(map), look_(look) {}

  // RGB rows of a px × px picture of the whole map.
  std::vector<std::uint8_t> ground(int px) const;
  // RGBA rows of the px × px ground mask.
  std::vector<std::uint8_t> mask(int px) const;

 private:
  const MapBuilder& map_;
  GroundLook look_;
};

// An RGB picture shrunk by a whole factor (box filter).
std::vector<std::uint8_t> shrink_rgb(const std::vector<std::uint8_t>& rgb, int px, int factor);
std::string encode_jpeg(const std::vector<std::uint8_t>& rgb, int px, int quality);
std::string encode_png(const std::vector<std::uint8_t>& pixels, int px, int channels);

}  // namespace quarn
