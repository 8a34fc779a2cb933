#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/gl_context.h"
#include "platform/render/rgba_image.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/gl_canvas_renderer.h"

namespace quarn::testing_ui {

// The 2D pass of the tree under `root` as the game draws it, rendered offscreen at `size` over a clear
// colour; nothing when the machine has no offscreen GL (the reason in `error`).
inline std::optional<RgbaImage> render_ui(Node& root, glm::ivec2 size, std::string* error) {
  auto context = GlContext::create_offscreen(size.x, size.y, error);
  if (!context) return std::nullopt;
  CanvasScene::layout(root, glm::vec2(size));
  CanvasScene::layout(root, glm::vec2(size));
  TriangleBatch batch;
  CanvasScene::draw(root, batch);
  GlCanvasRenderer renderer;
  if (!renderer.ok()) {
    if (error) *error = "the canvas renderer did not start";
    return std::nullopt;
  }
  context->bind_screen();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(batch, size.x, size.y);
  context->present();
  RgbaImage image(size.x, size.y);
  image.bytes() = context->read_pixels();
  return image;
}

// The 1280 x 720 screen under `root` as a picture; a test failure where it cannot be drawn.
inline std::optional<RgbaImage> screen_picture(Node& root) {
  std::string error;
  auto image = render_ui(root, {1280, 720}, &error);
  if (!image) ADD_FAILURE() << "no picture: " << error;
  return image;
}

// Whether the machine can make an offscreen GL context; the reason in the log where it cannot.
inline bool has_offscreen_gl() {
  std::string error;
  if (GlContext::create_offscreen(8, 8, &error)) return true;
  GTEST_LOG_(INFO) << "no offscreen GL: " << error;
  return false;
}

// Compares a picture with its golden image `golden` (a path under the source tree) and leaves this run's
// picture as `name`.png in `out_dir` for a person to look at. QUARN_UPDATE_GOLDEN=1 rewrites the golden.
inline ::testing::AssertionResult matches_golden(const RgbaImage& image, const std::filesystem::path& golden,
                                                 const std::filesystem::path& out_dir,
                                                 const std::string& name) {
  std::filesystem::create_directories(out_dir);
  const std::filesystem::path actual = out_dir / (name + ".png");
  if (!image.save_png(actual)) return ::testing::AssertionFailure() << "cannot write " << actual;
  if (const char* update = std::getenv("QUARN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    if (!image.save_png(golden)) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess();
  }
  const auto expected = RgbaImage::load_png(golden);
  if (!expected) return ::testing::AssertionFailure() << "missing golden image " << golden;
  const double differing = image.differing_fraction(*expected, 10);
  if (differing > 0.005) {
    return ::testing::AssertionFailure() << differing * 100.0 << "% of the pixels differ from " << golden
                                         << "; this run's image: " << actual;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quarn::testing_ui
