/*
 * Renders through OpenGL into an offscreen context and checks the resulting pixels. One test reads
 * single pixels to verify clipping and additive blending; the other builds a styled card, lays it
 * out, turns it into triangles, renders them and compares the result with a stored PNG. The
 * helpers above the tests supply the card's styles and its controls. Both tests are skipped where
 * no offscreen context can be created, and with QUARN_UPDATE_GOLDEN set to 1 the card test writes
 * the stored image instead of comparing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gl_context.h"
#include "platform/render/rgba_image.h"
#include "platform/ui/batch_canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/center.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/gl_canvas_renderer.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const Color kGold = Color::hex("#c9a227");
const Color kGoldDim = Color::hex("#b08d2a");
const Color kGoldBright = Color::hex("#f2d27a");
const Color kText = Color::hex("#e8e6df");

// The shared base for the styles below. Callers adjust the returned copy, so a change of the
// radius or margins here reaches each style that does not override them.
StyleBox box(Color fill, Color border, float border_width) {
  StyleBox style;
  style.bg_color = fill;
  style.border_color = border;
  style.border_width = border_width;
  style.corner_radius = 4.0f;
  style.set_margins(14.0f, 6.0f);
  return style;
}

ButtonLook gold_look() {
  ButtonLook look;
  look.normal = box({0.08f, 0.09f, 0.1f, 0.92f}, kGoldDim, 1.0f);
  look.hover = box({0.14f, 0.14f, 0.12f, 0.95f}, kGold, 1.0f);
  look.pressed = box(kGold, kGold, 1.0f);
  look.disabled = box({0.05f, 0.055f, 0.06f, 0.7f}, {0.28f, 0.26f, 0.19f, 1.0f}, 1.0f);
  look.text_normal = kText;
  look.text_hover = kGold;
  look.text_pressed = {0.031f, 0.035f, 0.043f, 1.0f};
  look.text_disabled = {0.42f, 0.4f, 0.35f, 1.0f};
  return look;
}

Label* label(Node& parent, const std::string& text, int size, Color color) {
  // The parent owns the label; the returned pointer is only for further settings while the parent
  // lives.
  auto* l = parent.add_child(std::make_unique<Label>(text));
  l->set_font_size(size);
  l->set_color(color);
  return l;
}

// A card as the screens build it: title, wrapped Chinese text, three buttons in different states, a
// slider and a progress bar, over a dark screen.
std::unique_ptr<Control> build_card() {
  auto screen = std::make_unique<ColorRect>(Color{0.012f, 0.016f, 0.022f, 1.0f});
  screen->set_anchors_preset(AnchorPreset::full_rect);
  auto* center = screen->add_child(std::make_unique<Center>());
  center->set_anchors_preset(AnchorPreset::full_rect);
  auto* panel = center->add_child(std::make_unique<Panel>());
  StyleBox card = box({0.031f, 0.035f, 0.043f, 0.92f}, kGoldDim, 1.0f);
  card.corner_radius = 8.0f;
  card.set_margins(28.0f, 22.0f);
  card.shadow_color = {0.0f, 0.0f, 0.0f, 0.6f};
  card.shadow_size = 12.0f;
  card.shadow_offset = {0.0f, 6.0f};
  panel->set_style(card);
  auto* column = panel->add_child(std::make_unique<VBox>());
  column->set_separation(14.0f);
  // The fixed width of 560 gives the body text a width to wrap against, while a minimum height of
  // 0 lets the column grow with its content.
  column->set_custom_minimum_size({560.0f, 0.0f});

  label(*column, "S E L E C T E D   T H E A T E R", 10, kGoldDim);
  auto* title = label(*column, "曼哈顿中城", 28, kGold);
  title->set_shadow({0.0f, 0.0f, 0.0f, 0.8f}, {1.0f, 2.0f});
  auto* body = label(*column,
                     "时代广场 / 中央公园 / 中城摩天楼群\n全球金融与媒体中心，霓虹与玻璃幕墙的钢铁森林。"
                     "点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。",
                     16, kText);
  body->set_autowrap(true);

  auto* row = column->add_child(std::make_unique<HBox>());
  row->set_separation(12.0f);
  const char* captions[] = {"确认进入", "重置视角", "退出游戏"};
  std::vector<Button*> buttons;
  for (const char* caption : captions) {
    auto* b = row->add_child(std::make_unique<Button>(caption));
    b->set_look(gold_look());
    b->set_font_size(15);
    b->set_custom_minimum_size({118.0f, 38.0f});
    buttons.push_back(b);
  }
  InputEvent press{MouseButtonEvent{MouseButton::Left, true, false, false, {0.0f, 0.0f}}};
  // The event goes straight to the button, without a tree or hit test, so it works before any
  // layout. No release follows, which leaves this button pressed in the image, beside a normal one
  // and a disabled one.
  buttons[1]->gui_input(press);
  buttons[2]->set_disabled(true);

  auto* slider = column->add_child(std::make_unique<HSlider>());
  StyleBox track = box({0.02f, 0.02f, 0.025f, 1.0f}, kGoldDim.with_alpha(0.55f), 1.0f);
  track.corner_radius = 3.0f;
  // Copied after the radius is set, so that the filled part has the same corners as the track and
  // differs only in colour.
  StyleBox track_fill = track;
  track_fill.bg_color = kGold;
  slider->set_looks(track, track_fill, kGoldBright, 9.0f);
  slider->set_value_no_signal(65.0);

  auto* bar = column->add_child(std::make_unique<ProgressBar>());
  StyleBox back = box({0.02f, 0.02f, 0.025f, 0.9f}, kGoldDim.with_alpha(0.55f), 1.0f);
  back.corner_radius = 2.0f;
  // Replaces the margins that box put in, and must come before the copy below so that the fill
  // gets none either.
  back.set_margins(0.0f, 0.0f);
  StyleBox fill = back;
  fill.bg_color = kGold;
  // The fill has no border of its own; the back keeps its 1 px outline.
  fill.border_width = 0.0f;
  bar->set_styles(back, fill);
  bar->set_show_percentage(false);
  bar->set_custom_minimum_size({0.0f, 16.0f});
  bar->set_value(42.0);
  return screen;
}

TEST(GlCanvasRenderer, ClipsToScreenRectanglesAndAddsLight) {
  auto context = GlContext::create_offscreen(32, 32);
  if (!context) GTEST_SKIP() << "no offscreen GL";
  TriangleBatch batch;
  BatchCanvas canvas(batch);
  // The clip covers columns 8 to 15 and rows 4 to 9. The red rectangle fills the whole image, so
  // the clip alone decides where red appears.
  canvas.set_clip(Rect2{{8, 4}, {8, 6}});
  canvas.draw_rect({{0, 0}, {32, 32}}, {1, 0, 0, 1});
  canvas.set_clip(std::nullopt);
  canvas.set_blend(CanvasBlend::add);
  // Additive blending weights the colour by its opacity: full green at 0.5 adds 128 and leaves the
  // red below unchanged. This rectangle ends at row 16, so row 20 stays black.
  canvas.draw_rect({{0, 0}, {32, 16}}, {0, 1, 0, 0.5f});
  // Declared after the context and therefore destroyed before it, so the renderer's clean-up runs
  // while the context still exists.
  GlCanvasRenderer renderer;
  context->bind_screen();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(batch, 32, 32);
  context->present();
  const auto pixels = context->read_pixels();
  const auto rgb = [&](int x, int y) {
    // Pixels are four bytes each in rows from the top, matching canvas coordinates. Pixel (8, 4)
    // starts at (4 x 32 + 8) x 4 = 544.
    const auto at = static_cast<std::size_t>((y * 32 + x) * 4);
    return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2]};
  };
  EXPECT_EQ(rgb(8, 4), (std::vector<int>{255, 128, 0}));  // inside the clip, light added
  // The last column and row inside the clip; with the checks at x = 7 and y = 10 this pins its
  // edges to the exact pixel.
  EXPECT_EQ(rgb(15, 9), (std::vector<int>{255, 128, 0}));
  EXPECT_EQ(rgb(7, 4), (std::vector<int>{0, 128, 0}));  // outside it: only the added light
  EXPECT_EQ(rgb(8, 10), (std::vector<int>{0, 128, 0}));
  EXPECT_EQ(rgb(8, 20), (std::vector<int>{0, 0, 0}));
}

TEST(GoldenPanel, StyledCardRendersAsItsGoldenImage) {
  std::string error;
  auto context = GlContext::create_offscreen(kWidth, kHeight, &error);
  if (!context) GTEST_SKIP() << "no offscreen GL: " << error;
  auto root = build_card();
  // Layout uses the same size as the render target, so one canvas unit is one pixel.
  CanvasScene::layout(*root, {kWidth, kHeight});
  TriangleBatch batch;
  CanvasScene::draw(*root, batch);

  GlCanvasRenderer renderer;
  ASSERT_TRUE(renderer.ok());
  context->bind_screen();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(batch, kWidth, kHeight);
  context->present();
  // Read after drawing and presenting, so an OpenGL error raised by either shows up here even if
  // the image looks right.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  RgbaImage image(kWidth, kHeight);
  image.bytes() = context->read_pixels();
  const std::filesystem::path golden =
      std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "tests/platform/ui/golden/styled_card.png";
  // Only the exact value 1 switches to updating; with any other value the comparison runs as
  // usual.
  if (const char* update = std::getenv("QUARN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    ASSERT_TRUE(image.save_png(golden));
    return;
  }
  const auto actual = std::filesystem::path(testing::TempDir()) / "styled_card.actual.png";
  // Saved before the comparison, so that a failed run, or one without a golden image, leaves its
  // picture behind to look at.
  ASSERT_TRUE(image.save_png(actual));
  const auto expected = RgbaImage::load_png(golden);
  // Must stop the test here, because the next check dereferences the loaded image.
  ASSERT_TRUE(expected.has_value()) << "missing golden image " << golden;
  // Small differences in rasterisation and text are tolerated: 0.5 % of 1280 x 720 is 4608 pixels.
  EXPECT_LE(image.differing_fraction(*expected, 10), 0.005) << "this run's image: " << actual;
}

}  // namespace
}  // namespace quarn
