#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/label.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

const glm::vec2 kFullHd(1920.0f, 1080.0f);  // 1.5 window pixels to a unit of the HUD's screen

// The battlefield beneath the layers: where presses no control takes arrive.
class Field : public Node {
 public:
  void unhandled_input(InputEvent& event) override {
    if (const glm::vec2* at = event.pointer_position()) presses.push_back(*at);
  }
  std::vector<glm::vec2> presses;
};

// Notes the positions and motion its pointer events carry.
class Probe : public Control {
 public:
  void gui_input(InputEvent& event) override {
    if (const glm::vec2* at = event.pointer_position()) positions.push_back(*at);
    if (const auto* motion = event.as<MouseMotionEvent>()) relatives.push_back(motion->relative);
    event.handled = true;
  }
  std::vector<glm::vec2> positions;
  std::vector<glm::vec2> relatives;
};

// A scene with the HUD's layer in 1280 x 720 units, a splash layer in window pixels above it and the
// battlefield beneath both.
class UiScale : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* scene = tree.root()->add_child(std::make_unique<Node>("scene"));
    field = scene->add_child(std::make_unique<Field>());
    hud = scene->add_child(std::make_unique<CanvasLayer>(1, "hud"));
    hud->set_reference_height(CanvasLayer::kReferenceHeight);
    splash = scene->add_child(std::make_unique<CanvasLayer>(10, "splash"));
  }
  template <typename T>
  T* add(Node& parent, Rect2 rect = {}) {
    T* c = parent.add_child(std::make_unique<T>());
    c->set_offsets(rect.position.x, rect.position.y, rect.end().x, rect.end().y);
    return c;
  }
  template <typename T>
  T* add_full(Node& parent) {
    T* c = parent.add_child(std::make_unique<T>());
    c->set_anchors_preset(AnchorPreset::full_rect);
    c->set_mouse_filter(MouseFilter::Ignore);
    return c;
  }
  void layout(glm::vec2 window) { CanvasScene::layout(*tree.root(), window); }
  void mouse(glm::vec2 at, bool pressed) {
    tree.handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, pressed, false, false, at}});
  }
  void click(glm::vec2 at) {
    mouse(at, true);
    mouse(at, false);
  }
  void move(glm::vec2 to, glm::vec2 relative = {0.0f, 0.0f}) {
    tree.handle_input(InputEvent{MouseMotionEvent{to, relative, true, false}});
  }

  Tree tree;
  Field* field = nullptr;
  CanvasLayer* hud = nullptr;
  CanvasLayer* splash = nullptr;
};

Rect2 scaled(const Rect2& r, float s) {
  return {r.position * s, r.size * s};
}

TEST_F(UiScale, ScaledLayerLaysOutAReferenceScreenAsTallAsTheReferenceAndAsWideAsTheWindow) {
  auto* full = add_full<Control>(*hud);
  auto* corner = add<Control>(*hud);
  corner->set_custom_minimum_size({200.0f, 100.0f});
  corner->set_anchors_and_offsets_preset(AnchorPreset::bottom_right, 10.0f);
  auto* splash_full = add_full<Control>(*splash);
  struct Case {
    glm::vec2 window;
    float scale;
    glm::vec2 screen;
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f, {1280, 720}},
      {{1920, 1080}, 1.5f, {1280, 720}},
      {{2400, 1080}, 1.5f, {1600, 720}},  // wider than 16:9: more room across, none lost in height
  };
  for (const Case& c : cases) {
    layout(c.window);
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    EXPECT_FLOAT_EQ(hud->screen_scale(), c.scale);
    EXPECT_EQ(full->rect(), (Rect2{{0, 0}, c.screen}));
    const Rect2 placed{c.screen - glm::vec2(210, 110), {200, 100}};
    EXPECT_EQ(corner->rect(), placed);
    EXPECT_EQ(corner->window_rect(), scaled(placed, c.scale));
    // The splash stays in window pixels.
    EXPECT_EQ(splash_full->rect(), (Rect2{{0, 0}, c.window}));
    EXPECT_EQ(splash_full->window_rect(), splash_full->rect());
  }
  // Off again: window pixels, as a layer without a reference height.
  hud->set_reference_height(0.0f);
  layout(kFullHd);
  EXPECT_EQ(full->rect(), (Rect2{{0, 0}, kFullHd}));
}

TEST_F(UiScale, PressesReachHudControlsAtTheirReferencePlacesAndEverythingElseInWindowPixels) {
  auto* button = add<Button>(*hud, {{100, 100}, {120, 40}});
  auto* probe = add<Probe>(*hud, {{400, 300}, {200, 200}});
  auto* splash_button = add<Button>(*splash, {{1700, 900}, {100, 100}});
  int pressed = 0;
  int splash_pressed = 0;
  button->pressed.connect([&] { ++pressed; });
  splash_button->pressed.connect([&] { ++splash_pressed; });
  layout(kFullHd);

  click({225, 180});  // (150, 120) on the HUD's screen
  EXPECT_EQ(pressed, 1);
  // The button's reference numbers taken as window pixels lie above it: the battlefield gets that
  // press, in window pixels.
  click({150, 120});
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(field->presses, (std::vector<glm::vec2>{{150, 120}, {150, 120}}));
  click({1750, 950});
  EXPECT_EQ(splash_pressed, 1);

  // A captured drag keeps arriving in the HUD's units, motion included.
  mouse({750, 600}, true);
  move({780, 570}, {30, -30});
  mouse({780, 570}, false);
  EXPECT_EQ(probe->positions, (std::vector<glm::vec2>{{500, 400}, {520, 380}, {520, 380}}));
  EXPECT_EQ(probe->relatives, (std::vector<glm::vec2>{{20, -20}}));
}

TEST_F(UiScale, SlidersAndScrollingMoveByReferenceUnits) {
  auto* slider = add<HSlider>(*hud, {{100, 400}, {400, 24}});  // thumb radius 8
  auto* scroll = add<Scroll>(*hud, {{600, 0}, {300, 200}});
  auto* list = scroll->add_child(std::make_unique<VBox>());
  for (int i = 0; i < 20; ++i) {
    list->add_child(std::make_unique<Button>("行 " + std::to_string(i)))->set_custom_minimum_size({0, 46});
  }
  layout(kFullHd);

  mouse({450, 618}, true);  // the track's middle, x 300 on the screen
  EXPECT_DOUBLE_EQ(slider->value(), 50.0);
  move({738, 618});  // x 492: the thumb's last place
  EXPECT_DOUBLE_EQ(slider->value(), 100.0);
  mouse({738, 618}, false);

  // The wheel over the area's reference place in window pixels, then over the area itself.
  tree.handle_input(InputEvent{MouseWheelEvent{-2.0f, false, {650, 100}}});
  EXPECT_FLOAT_EQ(scroll->scroll(), 0.0f);
  tree.handle_input(InputEvent{MouseWheelEvent{-2.0f, false, {1000, 150}}});
  EXPECT_FLOAT_EQ(scroll->scroll(), 2.0f * Scroll::kWheelStep);
  // A drag of 150 window pixels is 100 units of content.
  layout(kFullHd);
  mouse({1000, 270}, true);
  move({1000, 120});
  mouse({1000, 120}, false);
  EXPECT_FLOAT_EQ(scroll->scroll(), 2.0f * Scroll::kWheelStep + 100.0f);
}

// The commands of `recording` that `control` drew.
std::vector<const DrawCommand*> drawn_by(const RecordingCanvas& recording, const Control* control) {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : recording.commands()) {
    if (recording.placement_of(c).control == control) out.push_back(&c);
  }
  return out;
}

TEST_F(UiScale, DrawingIsRecordedInItsOwnUnitsAndLandsScaledInTheWindow) {
  auto* marker = add<CustomDraw>(*hud, {{100, 50}, {200, 100}});
  marker->on_draw = [](Canvas& canvas) {
    canvas.draw_rect({{10, 10}, {20, 20}}, {});
    canvas.set_transform(Transform2D::translation({5, 0}));
    canvas.draw_circle({0, 0}, 4.0f, {});
  };
  auto* frame = add<Control>(*hud, {{600, 300}, {100, 100}});
  frame->set_clip_contents(true);
  auto* framed = add<CustomDraw>(*frame, {{0, 0}, {10, 10}});
  framed->on_draw = [](Canvas& canvas) { canvas.draw_rect({{0, 0}, {10, 10}}, {}); };
  auto* splash_mark = add<CustomDraw>(*splash, {{30, 40}, {50, 50}});
  splash_mark->on_draw = [](Canvas& canvas) { canvas.draw_rect({{0, 0}, {10, 10}}, {}); };
  layout(kFullHd);

  RecordingCanvas recording;
  CanvasScene::record(*tree.root(), recording);
  const auto marks = drawn_by(recording, marker);
  ASSERT_EQ(marks.size(), 3u);
  const DrawPlacement& rect_at = recording.placement_of(*marks[0]);
  EXPECT_EQ(marks[0]->rect, (Rect2{{10, 10}, {20, 20}}));
  EXPECT_EQ(rect_at.to_screen.apply(marks[0]->rect.position), glm::vec2(110, 60));
  EXPECT_EQ(rect_at.to_window.apply(marks[0]->rect.position), glm::vec2(165, 90));
  EXPECT_EQ(rect_at.to_window.apply(marks[0]->rect.end()), glm::vec2(195, 120));
  // The drawing transform in force counts too.
  const DrawPlacement& circle_at = recording.placement_of(*marks[2]);
  EXPECT_EQ(circle_at.to_screen.apply(marks[2]->points[0]), glm::vec2(105, 50));
  EXPECT_EQ(circle_at.to_window.apply(marks[2]->points[0]), glm::vec2(157.5f, 75));
  // Clips are window pixels.
  const auto framed_marks = drawn_by(recording, framed);
  ASSERT_EQ(framed_marks.size(), 1u);
  EXPECT_EQ(recording.placement_of(*framed_marks[0]).clip, (Rect2{{900, 450}, {150, 150}}));
  // The splash draws in window pixels.
  const auto splash_marks = drawn_by(recording, splash_mark);
  ASSERT_EQ(splash_marks.size(), 1u);
  const DrawPlacement& splash_at = recording.placement_of(*splash_marks[0]);
  EXPECT_EQ(splash_at.to_window, splash_at.to_screen);
  EXPECT_EQ(splash_at.to_window.apply({0, 0}), glm::vec2(30, 40));

  // The frame's triangles: the marker's rectangle first, the framed one scissored to its frame.
  TriangleBatch batch;
  CanvasScene::draw(*tree.root(), batch);
  EXPECT_EQ(batch.vertices[0].position, glm::vec2(165, 90));
  EXPECT_EQ(batch.vertices[2].position, glm::vec2(195, 120));
  bool framed_range = false;
  for (const DrawRange& range : batch.ranges) {
    if (range.clipped) {
      framed_range = true;
      EXPECT_EQ(range.clip, (Rect2{{900, 450}, {150, 150}}));
    }
  }
  EXPECT_TRUE(framed_range);

  const RecordingCanvas other;
  EXPECT_THROW(other.placement_of(*marks[0]), std::out_of_range);
}

// The size of each glyph quad in the batch, in window pixels.
std::vector<glm::vec2> glyph_sizes(const TriangleBatch& batch) {
  std::vector<glm::vec2> out;
  for (const DrawRange& range : batch.ranges) {
    if (!range.texture) continue;
    for (std::size_t i = range.first; i + 5 < range.first + range.count; i += 6) {
      out.push_back(batch.vertices[i + 2].position - batch.vertices[i].position);
    }
  }
  return out;
}

TEST_F(UiScale, TextIsRenderedAtTheSizeItShowsAtOnWholeWindowPixels) {
  auto* hud_label = add<Label>(*hud, {{100, 100}, {0, 0}});
  hud_label->set_text("视角归位");
  hud_label->set_font_size(16);
  auto* splash_label = add<Label>(*splash, {{100, 100}, {0, 0}});
  splash_label->set_text("视角归位");
  splash_label->set_font_size(24);
  splash_label->hide();
  layout(kFullHd);
  TriangleBatch hud_text;
  CanvasScene::draw(*tree.root(), hud_text);
  hud_label->hide();
  splash_label->show();
  layout(kFullHd);
  TriangleBatch splash_text;
  CanvasScene::draw(*tree.root(), splash_text);

  // Size 16 on the HUD's screen shows as the size-24 glyphs, pixel for pixel, not stretched.
  const auto sizes = glyph_sizes(hud_text);
  const auto splash_sizes = glyph_sizes(splash_text);
  ASSERT_EQ(sizes.size(), 4u);
  ASSERT_EQ(splash_sizes.size(), 4u);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_NEAR(sizes[i].x, splash_sizes[i].x, 1e-3f);
    EXPECT_NEAR(sizes[i].y, splash_sizes[i].y, 1e-3f);
  }
  for (const Vertex2D& v : hud_text.vertices) {
    EXPECT_NEAR(v.position.x, std::round(v.position.x), 1e-3f);
    EXPECT_NEAR(v.position.y, std::round(v.position.y), 1e-3f);
  }
}

TEST_F(UiScale, AMinimisedWindowKeepsEveryFigureFinite) {
  auto* full = add_full<Control>(*hud);
  auto* button = add<Button>(*hud, {{100, 100}, {120, 40}});
  button->set_text("开始战斗");
  auto* corner = add<Control>(*hud);
  corner->set_custom_minimum_size({200.0f, 100.0f});
  corner->set_anchors_and_offsets_preset(AnchorPreset::bottom_right, 10.0f);
  layout({1280, 0});

  const auto finite = [](glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  EXPECT_GT(hud->screen_scale(), 0.0f);
  EXPECT_FLOAT_EQ(full->size().y, CanvasLayer::kReferenceHeight);
  for (const Control* c : std::vector<const Control*>{full, button, corner}) {
    EXPECT_TRUE(finite(c->rect().position) && finite(c->rect().size));
    EXPECT_TRUE(finite(c->window_rect().position) && finite(c->window_rect().size));
  }
  TriangleBatch batch;
  CanvasScene::draw(*tree.root(), batch);
  ASSERT_FALSE(batch.vertices.empty());
  for (const Vertex2D& v : batch.vertices) EXPECT_TRUE(finite(v.position));
  click({10, 0});
  EXPECT_EQ(field->presses, (std::vector<glm::vec2>{{10, 0}, {10, 0}}));

  // Restored: the HUD is where it belongs again.
  layout(kFullHd);
  EXPECT_EQ(button->window_rect(), (Rect2{{150, 150}, {180, 60}}));
}

}  // namespace
}  // namespace quarn
