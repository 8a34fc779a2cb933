/*
 * Drives a tooltip bubble through a real tree, using simulated pointer events and fixed time steps
 * instead of a clock. The fixture places the controls and lays them out once; the test then
 * alternates pointer events with stretches of stepped time and looks at the bubble's visibility,
 * text and place. Events alone advance no time, so a delay elapses only inside run.
 */
#include "platform/ui/tooltip.h"

#include <gtest/gtest.h>

#include "platform/text/font.h"
#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scene.h"

namespace quarn {
namespace {

const glm::vec2 kScreen(1280.0f, 720.0f);

// A full-screen control with two buttons (one with a tooltip) and the tooltip bubble on top.
class TooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = std::make_unique<Control>("scene");
    scene->set_anchors_preset(AnchorPreset::full_rect);
    scene->set_mouse_filter(MouseFilter::Ignore);
    // Taken before the move below, which leaves the unique_ptr empty; the tree owns the control
    // from then on.
    Control* screen = scene.get();
    tree.set_scene(std::move(scene));
    tree.set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), kScreen); });
    described = screen->add_child(std::make_unique<Button>("HE"));
    described->set_offsets(100, 600, 220, 700);
    described->set_tooltip("高爆弹：对人员与轻装甲有效");
    plain = screen->add_child(std::make_unique<Button>("plain"));
    plain->set_offsets(400, 100, 520, 140);
    bubble = screen->add_child(std::make_unique<Tooltip>(Font::default_font()));
    // An explicit first pass, so the buttons already have their rects when the first pointer event
    // is sent, before any step has run.
    CanvasScene::layout(*tree.root(), kScreen);
  }
  void move(glm::vec2 to) { tree.handle_input(InputEvent{MouseMotionEvent{to, {}, false, false}}); }
  // Steps until the summed time reaches the request, so it can overshoot by up to about a frame
  // but does not stop short.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) tree.step(1.0 / 60.0);
  }

  // Owns the whole scene; the pointers below only borrow from it.
  Tree tree;
  Button* described = nullptr;
  Button* plain = nullptr;
  Tooltip* bubble = nullptr;
};

TEST_F(TooltipTest, ShowsTheTextAfterTheHoverDelayAndHidesWhenThePointerLeaves) {
  move({150, 650});
  run(Tooltip::kDelay * 0.5);
  EXPECT_FALSE(bubble->visible()) << "not before the delay";
  // Together with the first half this makes one and a half delays over the same spot.
  run(Tooltip::kDelay);
  ASSERT_TRUE(bubble->visible());
  EXPECT_EQ(bubble->label().text(), "高爆弹：对人员与轻装甲有效");
  const Rect2 at = bubble->global_rect();
  // The button ends at y 700 on a screen 720 tall, leaving 20 below it, so the bubble's bottom
  // edge must be at or above y 600.
  EXPECT_LE(at.end().y, described->global_rect().position.y) << "above: no room below the button";
  EXPECT_LE(at.end().x, kScreen.x);
  move({450, 120});
  run(Tooltip::kDelay * 2);
  EXPECT_FALSE(bubble->visible()) << "a control without a tooltip";
  move({150, 650});
  // Sent before any time has passed since the move, so the press comes while the delay is still
  // pending. It is never released in this test.
  tree.handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, true, false, false, {150, 650}}});
  run(Tooltip::kDelay * 2);
  EXPECT_FALSE(bubble->visible()) << "not while the button is held";
}

}  // namespace
}  // namespace quarn
