// Our Radiance HDR reader against stb_image's, on the files stb_image_write makes.

#include "platform/render/radiance_image.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace quarn {
namespace {

// stb calls this several times for one file, with context pointing at the string, so each piece is
// appended.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string hdr_file(int width, int height, const std::vector<float>& rgb) {
  std::string out;
  EXPECT_NE(stbi_write_hdr_to_func(append, &out, width, height, 3, rgb.data()), 0);
  return out;
}

// Unpacks three 9-bit mantissas that share the 5-bit exponent in the top bits. The exponent's bias
// of 15 and the 9 mantissa bits give the 24: exponent 15 and mantissa 256 make 256 * 2^-9 = 0.5.
glm::vec3 unpacked(std::uint32_t texel) {
  const float scale = std::ldexp(1.0f, static_cast<int>(texel >> 27) - 24);
  return {static_cast<float>(texel & 511u) * scale, static_cast<float>((texel >> 9) & 511u) * scale,
          static_cast<float>((texel >> 18) & 511u) * scale};
}

// Widths below 8 are written flat, wider ones run-length coded; values span dark to bright.
TEST(RadianceImageTest, ReadsFlatAndCodedScanlinesAsStbImageDoes) {
  for (const int width : {5, 24}) {
    SCOPED_TRACE(width);
    const int height = 3;
    std::vector<float> rgb;
    for (int i = 0; i < width * height; ++i) {
      const float v = std::pow(10.0f, static_cast<float>(i % 9) - 5.0f);  // 1e-5 .. 1e3
      rgb.insert(rgb.end(), {v, v * 0.5f, i % 4 == 0 ? 0.0f : v * 0.25f});
    }
    const std::string file = hdr_file(width, height, rgb);
    RadianceImage image;
    ASSERT_TRUE(read_radiance(file, image));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    int w = 0, h = 0, n = 0;
    // The reference is stb's reading of the same bytes, not rgb, whose values were already rounded
    // to 8-bit mantissas on writing.
    float* expected = stbi_loadf_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                             static_cast<int>(file.size()), &w, &h, &n, 3);
    ASSERT_NE(expected, nullptr);
    for (int i = 0; i < width * height; ++i) {
      const glm::vec3 got = unpacked(image.texels[static_cast<std::size_t>(i)]);
      for (int c = 0; c < 3; ++c) {
        const float want = expected[i * 3 + c];
        // Exact, but for values below the packed format's smallest steps.
        EXPECT_NEAR(got[c], want, std::max(want * 1e-6f, 4e-7f)) << "pixel " << i << " channel " << c;
      }
    }
    stbi_image_free(expected);
  }
}

TEST(RadianceImageTest, RefusesWhatDoesNotAddUp) {
  // A width of 16 is above the flat limit, so the file is run-length coded, which the overrun edit
  // below relies on.
  const std::string good = hdr_file(16, 2, std::vector<float>(16 * 2 * 3, 0.5f));
  RadianceImage image;
  EXPECT_FALSE(read_radiance(good.substr(0, good.size() - 3), image));
  EXPECT_FALSE(read_radiance("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 2 +X 16\n", image));
  EXPECT_FALSE(read_radiance("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n+Y 2 +X 16\n", image));
  EXPECT_FALSE(read_radiance("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 0 +X 16\n", image));
  EXPECT_FALSE(read_radiance("P6\n", image));
  std::string overrun = good;
  // Six steps over the header's last line and four over the scanline's own header, landing on the
  // first count byte. Counts above 128 mean runs, here 100 values in a scanline of 16.
  overrun[overrun.find("+X 16\n") + 6 + 4] = static_cast<char>(128 + 100);  // a run past the scanline
  EXPECT_FALSE(read_radiance(overrun, image));
  // The untouched file must still read, into the same image the refused ones were given.
  EXPECT_TRUE(read_radiance(good, image));
}

}  // namespace
}  // namespace quarn
