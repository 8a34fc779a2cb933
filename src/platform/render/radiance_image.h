#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarn {

// A Radiance HDR picture as packed shared-exponent texels (RGB9E5: red, green and blue mantissas of
// nine bits each and a five-bit exponent, as GL's GL_UNSIGNED_INT_5_9_9_9_REV lays them out), rows
// from the top down. The texels keep each RGBE pixel's value exactly; they take a quarter of the
// memory of float RGBA and need no conversion on upload.
struct RadianceImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> texels;
};

// Reads a "#?RADIANCE" or "#?RGBE" file of 32-bit RGBE pixels, run-length coded or flat, oriented
// "-Y h +X w". Nothing for anything else, a truncated file or a run that leaves its scanline.
bool read_radiance(std::string_view file, RadianceImage& image);

}  // namespace quarn
