// Pictures written as files: what is saved reads back as the same picture (PNG exactly, JPEG closely),
// and an empty picture is refused rather than written.

#include "platform/render/rgba_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/ui/canvas_texture.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

// The red ramp ends at 63 * 4 = 252 and the green one at 35 * 7 = 245, so neither wraps round in
// its byte; a larger picture would need smaller factors.
RgbaImage gradient() {
  RgbaImage image(64, 36);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.set_pixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 7), 90, 255});
    }
  }
  return image;
}

TEST(RgbaImageFiles, PngIsExactAndJpegIsCloseAtItsSize) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("quarn_rgba_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const RgbaImage image = gradient();
  ASSERT_TRUE(image.save_png(folder / "a.png"));
  const auto png = RgbaImage::load_png(folder / "a.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->differing_fraction(image, 0), 0.0);

  ASSERT_TRUE(image.save_jpg(folder / "a.jpg", 85));
  const auto jpg = CanvasTexture::load_file(folder / "a.jpg");
  ASSERT_TRUE(jpg);
  ASSERT_EQ(jpg->width(), image.width());
  ASSERT_EQ(jpg->height(), image.height());
  RgbaImage decoded(jpg->width(), jpg->height());
  // The JPEG comes back as a CanvasTexture, so its pixels move into an RgbaImage to be compared;
  // the sizes have to match first, hence the asserts above.
  decoded.bytes() = jpg->pixels();
  EXPECT_LT(decoded.differing_fraction(image, 12), 0.02);
  fs::remove_all(folder);
}

TEST(RgbaImageFiles, EmptyPictureIsRefusedAndNothingIsWritten) {
  const fs::path path = fs::temp_directory_path() / ("quarn_rgba_empty_" + std::to_string(::getpid()) + ".jpg");
  // Both saves aim at one path, so the single check for the file covers them both.
  EXPECT_FALSE(RgbaImage().save_jpg(path, 85));
  EXPECT_FALSE(RgbaImage().save_png(path));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace quarn
