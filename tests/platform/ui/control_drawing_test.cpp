/*
 * Paints single controls into a RecordingCanvas and checks the commands they emit, with no tree,
 * layout pass or GPU involved. The drawn helper gives a control a rectangle at the origin, paints
 * it and returns the recording, so each call reflects the control's state at that moment. The
 * tests change that state between calls and compare rectangles, colours and text.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/texture_rect.h"

namespace quarn {
namespace {

template <typename T>
RecordingCanvas drawn(T& control, glm::vec2 size) {
  control.set_rect({{0.0f, 0.0f}, size});
  RecordingCanvas canvas;
  control.paint(canvas);
  return canvas;
}

TEST(ControlDrawing, TextureRectStretchModes) {
  auto image = std::make_shared<CanvasTexture>(200, 100);
  struct Case {
    StretchMode mode;
    Rect2 rect;
    Rect2 source;
  };
  // The image is 200 x 100 and the view 100 x 100. Keeping the aspect halves the image to 100 x 50
  // and leaves 25 px above and below. Covering keeps its full height and cuts 50 px of the source
  // from each side.
  const std::vector<Case> cases = {
      {StretchMode::scale, {{0, 0}, {100, 100}}, {}},
      {StretchMode::keep_aspect, {{0, 25}, {100, 50}}, {}},
      {StretchMode::keep_aspect_covered, {{0, 0}, {100, 100}}, {{50, 0}, {100, 100}}},  // cropped, centred
  };
  for (const Case& c : cases) {
    TextureRect view;
    view.set_texture(image);
    view.set_stretch(c.mode);
    const RecordingCanvas canvas = drawn(view, {100, 100});
    ASSERT_EQ(canvas.commands().size(), 1u);
    EXPECT_EQ(canvas.commands()[0].rect, c.rect) << static_cast<int>(c.mode);
    EXPECT_EQ(canvas.commands()[0].source, c.source) << static_cast<int>(c.mode);
  }
}

TEST(ControlDrawing, ButtonDrawsTheLookOfItsState) {
  ButtonLook look = ButtonLook::plain();
  look.text_normal = Color::hex("#e8e6df");
  look.text_pressed = Color::hex("#08090b");
  look.text_disabled = Color::hex("#6b6659");
  look.pressed.bg_color = Color::hex("#c9a227");
  Button button("开始战斗");
  button.set_look(look);
  auto text_color = [&] {
    const RecordingCanvas canvas = drawn(button, {140, 44});
    // The colour is returned by value, so it outlives the local recording it is read from.
    return canvas.of_kind(DrawKind::text).front()->colors.front();
  };
  EXPECT_EQ(text_color(), look.text_normal);
  // No release follows, so the button stays pressed through the next two paints until cancel_press
  // ends it.
  InputEvent press{MouseButtonEvent{MouseButton::Left, true, false, false, {10, 10}}};
  button.gui_input(press);
  EXPECT_EQ(text_color(), look.text_pressed);
  const RecordingCanvas pressed = drawn(button, {140, 44});
  EXPECT_EQ(pressed.of_kind(DrawKind::style_box).front()->style.bg_color, look.pressed.bg_color);
  button.cancel_press();
  button.set_disabled(true);
  EXPECT_EQ(text_color(), look.text_disabled);
}

TEST(ControlDrawing, LabelAlignsItsLinesAndDrawsTheShadowFirst) {
  Label label("左\n右边");
  label.set_font_size(20);
  label.set_align(HAlign::right);
  label.set_vertical_align(VAlign::bottom);
  label.set_shadow({0, 0, 0, 1}, {2, 2});
  const RecordingCanvas canvas = drawn(label, {300, 200});
  const auto texts = canvas.of_kind(DrawKind::text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->text, "左");
  // An offset of exactly (2, 2) also shows that both commands belong to the first line, so each
  // line draws its shadow and text before the next line starts.
  EXPECT_EQ(texts[0]->points[0] - texts[1]->points[0], glm::vec2(2, 2));  // shadow, then the text
  EXPECT_EQ(texts[1]->align, HAlign::right);
  // The label passes the alignment and its full width on with the text instead of working out the
  // line's start itself.
  EXPECT_EQ(texts[1]->box_width, 300.0f);
  // Bottom-aligned: the last line's descent ends at the bottom edge.
  const float descent = label.font()->descent(20);
  EXPECT_NEAR(texts[3]->points[0].y + descent, 200.0f, 1.5f);
}

TEST(ControlDrawing, ProgressBarFillsByItsRatio) {
  ProgressBar bar;
  bar.set_show_percentage(false);
  bar.set_range(0.0, 100.0);
  bar.set_value(42.0);
  const RecordingCanvas half = drawn(bar, {500, 16});
  const auto boxes = half.of_kind(DrawKind::style_box);
  // The background box comes first and the fill second; 42 % of 500 px is 210.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FLOAT_EQ(boxes[1]->rect.size.x, 210.0f);
  EXPECT_TRUE(half.texts().empty());
  bar.set_value(250.0);  // clamped
  bar.set_show_percentage(true);
  const RecordingCanvas full = drawn(bar, {500, 16});
  // A value of 250 is held at the range's end of 100, so the fill spans the whole bar and the
  // caption reads 100%.
  EXPECT_FLOAT_EQ(full.of_kind(DrawKind::style_box)[1]->rect.size.x, 500.0f);
  EXPECT_EQ(full.texts(), std::vector<std::string>{"100%"});
  bar.set_value(0.0);
  EXPECT_EQ(drawn(bar, {500, 16}).of_kind(DrawKind::style_box).size(), 1u);  // no empty fill
}

}  // namespace
}  // namespace quarn
