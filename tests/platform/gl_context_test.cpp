/*
 * Draws into small offscreen contexts and checks the pixels read back, which pins down row order,
 * colour conversion and the creation of a second context after the first is gone.
 */
#include "platform/gl_context.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(GlContext, OffscreenClearReadsBackTheColour) {
  std::string error;
  auto context = GlContext::create_offscreen(8, 4, &error);
  ASSERT_TRUE(context) << error;
  EXPECT_TRUE(context->offscreen());
  EXPECT_EQ(context->width(), 8);
  EXPECT_EQ(context->height(), 4);

  context->bind_screen();
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The top row only: a flipped read-back would show the clear colour there instead.
  glEnable(GL_SCISSOR_TEST);
  // GL counts scissor rows from the bottom, so y = 3 is the top row of the four.
  glScissor(0, 3, 8, 1);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  context->present();

  const auto pixels = context->read_pixels();
  ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
  const auto pixel = [&](int x, int y) {
    // Rows run from the top with four bytes per pixel: (7, 3) starts at (3 * 8 + 7) * 4 = 124.
    const auto at = static_cast<std::size_t>((y * 8 + x) * 4);
    return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 255, 255}));
  // Green 0.5 is 127.5 on the 0 to 255 scale and is expected as 128.
  EXPECT_EQ(pixel(7, 3), (std::vector<int>{255, 128, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, TwoOffscreenContextsInOneProcess) {
  auto first = GlContext::create_offscreen(2, 2);
  ASSERT_TRUE(first);
  // The first context is destroyed before the second is created, so they never exist together.
  first.reset();
  auto second = GlContext::create_offscreen(2, 2);
  ASSERT_TRUE(second);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(second->read_pixels()[1], 255);
}

TEST(GlContext, EmptySizeIsRefused) {
  std::string error;
  EXPECT_FALSE(GlContext::create_offscreen(0, 4, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quarn
