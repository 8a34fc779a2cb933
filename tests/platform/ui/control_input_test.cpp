/*
 * Sends pointer, wheel, key and text events through a Tree and checks how buttons, scroll areas,
 * line edits and sliders react. The ControlInput fixture installs a full-screen scene and offers
 * small helpers that build one event each; ScrollInput adds a scrolled list of buttons. A test
 * adds its controls, calls layout so that they get their rectangles, and only then sends events.
 * Signals are recorded in local lists or counters, which makes their order and number visible.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/utf8.h"
#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

const glm::vec2 kScreen(1280.0f, 720.0f);

// A tree whose scene is one full-screen control, with pointer helpers.
class ControlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = std::make_unique<Control>("scene");
    scene->set_anchors_preset(AnchorPreset::full_rect);
    // The scene covers the whole screen, so it ignores the mouse and leaves presses to the
    // controls placed on it.
    scene->set_mouse_filter(MouseFilter::Ignore);
    // The raw pointer is taken before the move; from then on the tree owns the scene and screen
    // only refers to it.
    screen = scene.get();
    tree.set_scene(std::move(scene));
  }
  template <typename T>
  T* add(Node& parent, Rect2 rect) {
    T* c = parent.add_child(std::make_unique<T>());
    // The rectangle is position and size, but the offsets are edges: {{100, 100}, {120, 40}}
    // becomes 100, 100, 220, 140. The rectangle takes effect at the next layout.
    c->set_offsets(rect.position.x, rect.position.y, rect.end().x, rect.end().y);
    return c;
  }
  void layout() { CanvasScene::layout(*tree.root(), kScreen); }
  void mouse(glm::vec2 at, bool pressed) {
    tree.handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, pressed, false, false, at}});
  }
  // The tests leave the relative motion at zero, so scrolling and dragging must work from the
  // absolute pointer positions.
  void move(glm::vec2 to, glm::vec2 relative = {0.0f, 0.0f}) {
    tree.handle_input(InputEvent{MouseMotionEvent{to, relative, true, false}});
  }
  // Sends only the press of a key; no release follows.
  void key(std::int32_t code) { tree.handle_input(InputEvent{KeyEvent{code, true, false, 0}}); }
  void type(const std::string& text) { tree.handle_input(InputEvent{TextInputEvent{text}}); }

  Tree tree;
  Control* screen = nullptr;
};

TEST_F(ControlInput, ButtonSignalsDownThenUpThenPressedOnlyWhenReleasedInside) {
  auto* button = add<Button>(*screen, {{100, 100}, {120, 40}});
  std::vector<std::string> events;
  button->button_down.connect([&] { events.push_back("down"); });
  button->button_up.connect([&] { events.push_back("up"); });
  button->pressed.connect([&] { events.push_back("pressed"); });
  layout();

  mouse({150, 120}, true);
  EXPECT_EQ(button->state(), ButtonState::pressed);
  mouse({152, 121}, false);
  // The release is 2 px away from the press but still inside the button, so it counts as a click.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "pressed"}));

  // Slid off before the release: no press.
  events.clear();
  mouse({150, 120}, true);
  move({400, 400});
  mouse({400, 400}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  // Disabled: nothing at all, and the press does not fall through to what lies beneath.
  events.clear();
  button->set_disabled(true);
  mouse({150, 120}, true);
  mouse({150, 120}, false);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(button->state(), ButtonState::disabled);
}

TEST_F(ControlInput, HiddenButtonTakesNoInputAndTheOneBeneathGetsIt) {
  auto* below = add<Button>(*screen, {{100, 100}, {120, 40}});
  // Both buttons share one rectangle, and the one added later lies on top and takes the press.
  auto* above = add<Button>(*screen, {{100, 100}, {120, 40}});
  int below_count = 0;
  int above_count = 0;
  below->pressed.connect([&] { ++below_count; });
  above->pressed.connect([&] { ++above_count; });
  layout();
  mouse({150, 120}, true);
  mouse({150, 120}, false);
  EXPECT_EQ(above_count, 1);
  EXPECT_EQ(below_count, 0);

  above->hide();
  // Hiding works at once: no layout runs between hide and the next press.
  EXPECT_FALSE(above->has_point({150, 120}));
  mouse({150, 120}, true);
  mouse({150, 120}, false);
  EXPECT_EQ(above_count, 1);
  EXPECT_EQ(below_count, 1);
}

TEST_F(ControlInput, ButtonHiddenMidPressEndsThePressWithoutFiring) {
  auto* button = add<Button>(*screen, {{100, 100}, {120, 40}});
  std::vector<std::string> events;
  button->button_up.connect([&] { events.push_back("up"); });
  button->pressed.connect([&] { events.push_back("pressed"); });
  layout();
  mouse({150, 120}, true);
  button->hide();
  // hide itself ends the press and signals button_up, before any release arrives. The later
  // release must then add nothing, or listeners would see two ends for one press.
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
  EXPECT_FALSE(button->is_pressing());
  mouse({150, 120}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
}

class ScrollInput : public ControlInput {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since it creates the screen that the scroll area is added
    // to.
    ControlInput::SetUp();
    scroll = add<Scroll>(*screen, {{0, 0}, {300, 200}});
    list = scroll->add_child(std::make_unique<VBox>());
    // With rows 50 px apart, 20 of them are 996 px tall, which leaves about 796 px to scroll in a
    // 200 px window.
    fill(20);
    layout();
  }
  void fill(int rows) {
    for (int i = 0; i < rows; ++i) {
      auto* row = list->add_child(std::make_unique<Button>("行 " + std::to_string(i)));
      row->set_custom_minimum_size({0.0f, 46.0f});
    }
  }
  Scroll* scroll = nullptr;
  VBox* list = nullptr;
};

TEST_F(ScrollInput, OffsetSurvivesEmptyingAndRefillingTheList) {
  ASSERT_GT(scroll->max_scroll(), 500.0f);
  scroll->set_scroll(420.0f);
  layout();
  // The offset is limited when layout runs, not when rows are removed. Limiting it on removal
  // would pull it to 0 while the list is empty and lose the reader's place.
  EXPECT_FLOAT_EQ(scroll->scroll(), 420.0f);
  // A rebuild: every row removed, the same rows added again before the next layout.
  while (list->child_count() > 0) list->remove_child(list->child(0));
  fill(20);
  layout();
  EXPECT_FLOAT_EQ(scroll->scroll(), 420.0f);
  // Scrolling is done by moving the list itself, so its position is the negated offset.
  EXPECT_FLOAT_EQ(list->position().y, -420.0f);
  // A shorter list limits the offset to what it can show.
  while (list->child_count() > 5) list->remove_child(list->child(5));
  layout();
  // Five rows are only about 246 px tall, so 420 can no longer be reached and the offset drops to
  // the new maximum.
  EXPECT_FLOAT_EQ(scroll->scroll(), scroll->max_scroll());
}

TEST_F(ScrollInput, WheelAndDragScrollAndADragCancelsTheButtonUnderIt) {
  tree.handle_input(InputEvent{MouseWheelEvent{-2.0f, false, {150, 100}}});
  EXPECT_FLOAT_EQ(scroll->scroll(), 2.0f * Scroll::kWheelStep);
  // Five steps back from an offset of two would go below the top, so the offset stops at 0.
  tree.handle_input(InputEvent{MouseWheelEvent{5.0f, false, {150, 100}}});
  EXPECT_FLOAT_EQ(scroll->scroll(), 0.0f);

  // Row 1 spans 50 to 96 when the list is at the top, so the press at y = 70 lands on it.
  auto* first = dynamic_cast<Button*>(list->child(1));
  int pressed = 0;
  first->pressed.connect([&] { ++pressed; });
  layout();
  mouse({150, 70}, true);
  EXPECT_TRUE(first->is_pressing());
  move({150, 64});  // under the threshold: still a press
  EXPECT_TRUE(first->is_pressing());
  move({150, 20});
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FALSE(first->is_pressing());
  // The offset is measured from where the press began, 70 - 20 = 50, and not from the previous
  // move at 64, so the distance travelled under the threshold is not lost.
  EXPECT_FLOAT_EQ(scroll->scroll(), 50.0f);
  mouse({150, 20}, false);
  EXPECT_EQ(pressed, 0);
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ControlInput, LineEditKeepsAtMostEighteenCodePoints) {
  auto* edit = add<LineEdit>(*screen, {{100, 100}, {300, 40}});
  edit->set_max_length(18);
  std::vector<std::string> submitted;
  edit->text_submitted.connect([&](const std::string& text) { submitted.push_back(text); });
  layout();
  // Typed text goes to the focused control, so a click has to give the field focus first.
  mouse({200, 120}, true);
  mouse({200, 120}, false);
  ASSERT_TRUE(edit->has_focus());

  type("一二三四五六七八九十");
  type("甲乙丙丁戊己庚辛壬癸");  // 20 characters typed, 18 kept
  EXPECT_EQ(edit->text(), "一二三四五六七八九十甲乙丙丁戊己庚辛");
  type("A");
  EXPECT_EQ(edit->text(), "一二三四五六七八九十甲乙丙丁戊己庚辛");
  key(SDLK_BACKSPACE);
  // Backspace removes one whole character, though each of these takes three bytes in UTF-8, and so
  // frees one place for the next input.
  EXPECT_EQ(edit->text(), "一二三四五六七八九十甲乙丙丁戊己庚");
  type("ab\ncd");  // control characters never enter; the rest is cut at the limit
  EXPECT_EQ(edit->text(), "一二三四五六七八九十甲乙丙丁戊己庚a");
  key(SDLK_RETURN);
  EXPECT_EQ(submitted, (std::vector<std::string>{"一二三四五六七八九十甲乙丙丁戊己庚a"}));

  edit->set_text("预设名称预设名称预设名称预设名称预设名称");
  // Text set from code is held to the same limit: 20 characters come in and 18 stay.
  EXPECT_EQ(utf8_length(edit->text()), 18u);
  edit->select_all();
  // The field is full here, so the selection must be removed before the limit is applied, or the
  // new character would be refused.
  type("新");
  EXPECT_EQ(edit->text(), "新");

  // A press elsewhere ends the entry: typing goes nowhere.
  mouse({900, 600}, true);
  mouse({900, 600}, false);
  EXPECT_FALSE(edit->has_focus());
  type("x");
  EXPECT_EQ(edit->text(), "新");
}

TEST_F(ControlInput, SecretLineEditDrawsOneDotPerCodePointAndNeverItsText) {
  auto* edit = add<LineEdit>(*screen, {{100, 100}, {300, 40}});
  edit->set_secret(true);
  layout();
  mouse({200, 120}, true);
  mouse({200, 120}, false);
  type("pw 密码");
  EXPECT_EQ(edit->text(), "pw 密码");
  RecordingCanvas canvas;
  edit->draw(canvas);
  // Two letters, a space and two Chinese characters make five dots. Counting bytes would give
  // nine.
  EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"•••••"}));
}

TEST_F(ControlInput, SliderDragsSnapsAndSetsWithoutSignal) {
  auto* slider = add<HSlider>(*screen, {{100, 100}, {216, 24}});
  slider->set_range(0.0, 100.0, 1.0);
  std::vector<double> changes;
  int drags = 0;
  int ends = 0;
  slider->value_changed.connect([&](double v) { changes.push_back(v); });
  slider->drag_started.connect([&] { ++drags; });
  slider->drag_ended.connect([&] { ++ends; });
  layout();
  slider->set_value_no_signal(80.0);
  EXPECT_TRUE(changes.empty());
  EXPECT_DOUBLE_EQ(slider->value(), 80.0);
  // The usable track is 200 px (thumb radius 8 at each end).
  mouse({100 + 8 + 50.4f, 112}, true);
  EXPECT_EQ(drags, 1);
  move({100 + 8 + 150, 112});
  move({999, 112});  // past the end: clamped, captured outside the slider
  mouse({999, 112}, false);
  // One change each for the press and the two moves: 25, then 150 / 200 = 75, then 100. The
  // release ends the drag without reporting the value again.
  EXPECT_EQ(changes, (std::vector<double>{25.0, 75.0, 100.0}));
  EXPECT_FALSE(slider->dragging());
  EXPECT_EQ(ends, 1);

  // Hidden mid-drag: the release never comes, the drag ends anyway.
  mouse({150, 112}, true);
  slider->hide();
  EXPECT_FALSE(slider->dragging());
  EXPECT_EQ(ends, 2);
  // The late release must not end the drag a second time.
  mouse({150, 112}, false);
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace quarn
