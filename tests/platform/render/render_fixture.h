#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gl_context.h"
#include "platform/render/renderer.h"

namespace quarn {

// One offscreen GL context and renderer for a test suite; the tests skip where no GL can be made.
class RenderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    context_ = GlContext::create_offscreen(64, 64, &error);
    if (context_) renderer_ = std::make_unique<Renderer>();
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    context_.reset();
  }
  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no offscreen GL context";
    renderer_->shadow_map_size = 1024;
    renderer_->render_scale = 1.0f;
    renderer_->post_material = nullptr;
  }

  // Compares with <folder>/<name>.png: at most `max_fraction` of the pixels may differ by more than
  // `tolerance` in a channel. QUARN_UPDATE_GOLDEN=1 rewrites the file instead.
  static void expect_matches_golden(const RgbaImage& image, const std::string& name, int tolerance = 12,
                                    double max_fraction = 0.01,
                                    const std::string& folder = "tests/platform/render/golden") {
    const std::filesystem::path golden =
        std::filesystem::path(QUARN_TEST_SOURCE_DIR) / folder / (name + ".png");
    if (const char* update = std::getenv("QUARN_UPDATE_GOLDEN");
        update != nullptr && std::string(update) == "1") {
      ASSERT_TRUE(image.save_png(golden));
      return;
    }
    const auto expected = RgbaImage::load_png(golden);
    const auto actual_path = std::filesystem::path(testing::TempDir()) / (name + ".actual.png");
    ASSERT_TRUE(image.save_png(actual_path));
    ASSERT_TRUE(expected.has_value()) << "missing golden image " << golden;
    const double fraction = image.differing_fraction(*expected, tolerance);
    EXPECT_LE(fraction, max_fraction)
        << name << " differs from its golden image; this run's image: " << actual_path;
  }

  static std::unique_ptr<GlContext> context_;
  static std::unique_ptr<Renderer> renderer_;
};

inline std::unique_ptr<GlContext> RenderTest::context_;
inline std::unique_ptr<Renderer> RenderTest::renderer_;

}  // namespace quarn
