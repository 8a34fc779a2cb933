#include "shell/ui_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/easing.h"
#include "platform/ui/label.h"
#include "platform/ui/recording_canvas.h"
#include "shell/ui_motion_layer.h"

namespace quarn {
namespace {

const glm::vec2 kScreen(1280.0f, 720.0f);

// A scene whose root installs the motion layer, as the root object does first thing; every frame lays
// the controls out.
class UiMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), kScreen); });
    tree.set_viewport_size(kScreen);
    new_scene();
  }
  void new_scene() {
    auto root = std::make_unique<Control>("Root");
    root->set_anchors_preset(AnchorPreset::full_rect);
    root->set_mouse_filter(MouseFilter::Ignore);
    scene = root.get();
    tree.set_scene(std::move(root));
    UIMotion::install(scene);
  }
  template <typename T>
  T* add(Rect2 rect, Node* parent = nullptr) {
    T* c = (parent ? parent : scene)->add_child(std::make_unique<T>());
    c->set_offsets(rect.position.x, rect.position.y, rect.end().x, rect.end().y);
    CanvasScene::layout(*tree.root(), kScreen);
    return c;
  }
  UiMotionLayer& layer() { return *UIMotion::installed(); }
  void mouse(glm::vec2 at, bool pressed) {
    tree.handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, pressed, false, false, at}});
  }

  Tree tree;
  Control* scene = nullptr;
};

TEST_F(UiMotionTest, OneLayerPerSceneAboveEverything) {
  UiMotionLayer* first = UIMotion::installed();
  ASSERT_NE(first, nullptr);
  UIMotion::install(scene);
  int layers = 0;
  for (const auto& child : scene->children()) layers += child->name() == "UiMotionLayer" ? 1 : 0;
  EXPECT_EQ(layers, 1);
  EXPECT_EQ(first->layer_order(), 128);
  EXPECT_EQ(first->fx()->name(), "Fx");
  EXPECT_EQ(first->fx()->mouse_filter(), MouseFilter::Ignore);
  EXPECT_FALSE(first->is_processing());  // idle until something is shown

  // A reload frees the layer with the old root: none counts as installed until the new root installs.
  tree.reload_scene([] { return std::make_unique<Control>("Root"); });
  tree.step(0.016);
  EXPECT_EQ(UIMotion::installed(), nullptr);
  UIMotion::ripple_at({10.0f, 10.0f});  // no layer: nothing happens
  UIMotion::page_wipe();
  new_scene();
  EXPECT_NE(UIMotion::installed(), nullptr);

  // A layer taken out of the tree counts as none too.
  auto detached = scene->remove_child(UIMotion::installed());
  EXPECT_EQ(UIMotion::installed(), nullptr);
  UIMotion::install(scene);
  EXPECT_NE(UIMotion::installed(), nullptr);
  EXPECT_NE(UIMotion::installed(), detached.get());
  add<Button>({{0, 0}, {40, 20}});  // the detached layer, still alive, stays out of it
  tree.step(0.0);
}

TEST_F(UiMotionTest, RipplesAndWipesAreClampedLimitedAndLiveTheirTime) {
  for (int k = 0; k < 11; ++k) UIMotion::ripple_at({static_cast<float>(k), 0.0f});
  ASSERT_EQ(layer().ripples().size(), 10u);
  EXPECT_EQ(layer().ripples().front().pos.x, 1.0f);  // the oldest went
  EXPECT_TRUE(layer().is_processing());

  UIMotion::ripple_at({0.0f, 0.0f}, 20.0f, 2.0f);
  EXPECT_EQ(layer().ripples().back().r0, 8.0f);
  EXPECT_EQ(layer().ripples().back().str, 1.4f);
  UIMotion::ripple_at({0.0f, 0.0f}, 100.0f, 0.1f);
  EXPECT_FLOAT_EQ(layer().ripples().back().r0, 22.0f);
  EXPECT_EQ(layer().ripples().back().str, 0.3f);

  UIMotion::page_wipe(0.0f, 0.05);
  UIMotion::page_wipe(-1.0f);
  ASSERT_EQ(layer().wipes().size(), 2u);  // started together, they run together
  EXPECT_EQ(layer().wipes()[0].dur, 0.18);
  EXPECT_EQ(layer().wipes()[1].dur, 0.38);

  tree.step(0.2);
  EXPECT_EQ(layer().ripples().size(), 10u);
  EXPECT_EQ(layer().wipes().size(), 1u);  // the short one is over
  tree.step(0.2);
  tree.step(0.021);
  EXPECT_TRUE(layer().ripples().empty());  // 0.42 s each
  EXPECT_TRUE(layer().wipes().empty());
  EXPECT_FALSE(layer().is_processing());
}

TEST_F(UiMotionTest, WipeAndRippleDrawTheirPrimitives) {
  UiMotionLayer::Wipe wipe;
  wipe.dur = 0.38;
  wipe.t = 0.19;  // half way: eased 0.875
  for (const float dir : {1.0f, 0.0f, -1.0f}) {
    wipe.dir = dir;
    RecordingCanvas canvas;
    UiMotionLayer::draw_wipe(canvas, wipe, kScreen);
    const auto rects = canvas.of_kind(DrawKind::rect);
    ASSERT_EQ(rects.size(), 20u);
    EXPECT_EQ(canvas.of_kind(DrawKind::circle).size(), 10u);
    EXPECT_EQ(canvas.commands().size(), 30u);
    EXPECT_EQ(rects[0]->rect, (Rect2{{0.0f, 0.0f}, kScreen}));
    EXPECT_NEAR(rects[0]->colors[0].a, 0.025f, 1e-6f);
    // The band is 332.8 px wide; its centre is at 1369.6 px going right, -89.6 px going left.
    const float band = 332.8f;
    const float centre = dir >= 0.0f ? 1369.6f : -89.6f;
    EXPECT_NEAR(rects[1]->rect.position.x, centre - band / 2.0f + band / 36.0f, 1e-2f);
    EXPECT_NEAR(rects[1]->rect.size.x, band / 18.0f + 1.5f, 1e-3f);
    EXPECT_NEAR(rects[9]->colors[0].a, 0.085f * 0.75f * std::pow(std::sin(3.14159265f * 8.5f / 18.0f), 1.5f),
                1e-6f);
    const DrawCommand& lead = *rects[19];
    EXPECT_NEAR(lead.rect.position.x, dir >= 0.0f ? centre + 0.46f * band : centre - 0.46f * band, 1e-2f);
    EXPECT_EQ(lead.rect.size, glm::vec2(2.0f, 720.0f));
    EXPECT_NEAR(lead.colors[0].a, 0.21f, 1e-6f);
  }

  UiMotionLayer::Ripple ripple;
  ripple.pos = {200.0f, 100.0f};
  ripple.r0 = 9.68f;
  ripple.r1 = 44.0f;
  ripple.t = 0.21;  // half its life: radius 37.50 px, strength 0.3923
  RecordingCanvas canvas;
  UiMotionLayer::draw_ripple(canvas, ripple);
  const auto discs = canvas.of_kind(DrawKind::circle);
  const auto rings = canvas.of_kind(DrawKind::arc);
  ASSERT_EQ(discs.size(), 2u);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(canvas.commands().size(), 4u);
  EXPECT_NEAR(rings[0]->radius, 37.50f, 0.01f);
  EXPECT_EQ(rings[0]->points.size(), 40u);
  EXPECT_EQ(rings[0]->width, 1.8f);
  EXPECT_TRUE(rings[0]->antialiased);
  EXPECT_NEAR(rings[0]->colors[0].a, 0.62f * 0.3923f, 1e-3f);
  EXPECT_NEAR(rings[1]->radius, 0.68f * 37.50f, 0.01f);
  EXPECT_EQ(rings[1]->points.size(), 28u);
  EXPECT_EQ(rings[1]->colors[0].r, C_GOLD_DIM.r);
  EXPECT_NEAR(discs[0]->radius, 0.62f * 37.50f, 0.01f);
  EXPECT_NEAR(discs[1]->radius, 2.0f, 1e-6f);  // 0.1 r (1 - p) is below the 2 px floor here
  EXPECT_EQ(discs[1]->points[0], ripple.pos);

  // The layer's canvas draws every wipe first, then the ripples on top.
  UIMotion::ripple_at({5.0f, 5.0f});
  UIMotion::page_wipe();
  RecordingCanvas all;
  layer().draw_effects(all, kScreen);
  ASSERT_EQ(all.commands().size(), 34u);
  EXPECT_EQ(all.commands().back().kind, DrawKind::circle);
  EXPECT_EQ(all.commands()[30].kind, DrawKind::circle);
  EXPECT_EQ(all.commands()[31].kind, DrawKind::arc);
}

TEST_F(UiMotionTest, ButtonsAreFittedOnceAtTheEndOfTheFrameTheyEnter) {
  Button* before = add<Button>({{0, 0}, {50, 20}});  // added after install, outside a frame
  tree.step(0.0);
  EXPECT_TRUE(before->has_meta(UI_MOTION_ATTACHED));

  Button* during = nullptr;
  HSlider* slider = nullptr;
  // A screen built inside a frame: its buttons are fitted only once that frame ends.
  tree.call_deferred([&] {
    during = add<Button>({{0, 40}, {50, 20}});
    slider = add<HSlider>({{0, 80}, {200, 20}});
    EXPECT_FALSE(during->has_meta(UI_MOTION_ATTACHED));
  });
  tree.step(0.016);
  ASSERT_NE(during, nullptr);
  EXPECT_TRUE(during->has_meta(UI_MOTION_ATTACHED));
  EXPECT_TRUE(slider->has_meta(UI_MOTION_SLIDER));
  EXPECT_EQ(during->button_down.connection_count(), 1u);

  // Leaving and entering the tree again does not fit it twice.
  auto held = scene->remove_child(during);
  scene->add_child(std::move(held));
  tree.step(0.016);
  EXPECT_EQ(during->button_down.connection_count(), 1u);
  EXPECT_EQ(during->pressed.connection_count(), 1u);

  // Buttons that exist when the layer starts are fitted at its start.
  tree.reload_scene([] {
    auto root = std::make_unique<Control>("Root");
    root->add_child(std::make_unique<Button>("开始", "Start"));
    return root;
  });
  tree.step(0.016);
  Control* root = as_control(tree.current_scene());
  UIMotion::install(root);
  EXPECT_TRUE(root->find_child("Start")->has_meta(UI_MOTION_ATTACHED));
}

TEST_F(UiMotionTest, ButtonPressSquashesSpringsBackAndRipplesBySize) {
  Button* button = add<Button>({{100, 100}, {100, 40}});
  tree.step(0.0);
  mouse({150, 120}, true);
  EXPECT_EQ(button->pivot(), glm::vec2(50.0f, 20.0f));
  tree.step(0.0375);  // half the squash, sine ease-out
  EXPECT_NEAR(button->scale().x, 1.0f - 0.075f * ease(Easing::sine_out, 0.5f), 1e-5f);
  tree.step(0.0375);
  EXPECT_NEAR(button->scale().x, 0.925f, 1e-5f);
  mouse({150, 120}, false);  // released inside: spring back, and a ripple at its centre
  ASSERT_EQ(layer().ripples().size(), 1u);
  EXPECT_EQ(layer().ripples()[0].pos, glm::vec2(150.0f, 120.0f));
  EXPECT_NEAR(layer().ripples()[0].r1, 39.2f, 0.05f);
  tree.step(0.1);
  EXPECT_NEAR(button->scale().x, 0.925f + 0.075f * ease(Easing::back_out, 0.5f), 1e-5f);
  EXPECT_GT(button->scale().x, 1.0f);  // overshoots before settling
  tree.step(0.1);
  EXPECT_NEAR(button->scale().x, 1.0f, 1e-5f);

  struct Case {
    glm::vec2 size;
    float radius;
  };
  const Case cases[] = {
      {{100, 40}, 39.2f}, {{300, 60}, 83.2f}, {{20, 20}, 26.0f}, {{0, 0}, 44.0f}, {{800, 300}, 110.0f}};
  for (const Case& c : cases) {
    Button* b = add<Button>({{400, 300}, c.size});
    tree.step(0.0);
    b->set_rect({{400, 300}, c.size});  // below its minimum size too, as a layout pass never would
    b->pressed.emit();
    EXPECT_NEAR(layer().ripples().back().r1, c.radius, 0.05f) << c.size.x << " x " << c.size.y;
    EXPECT_EQ(layer().ripples().back().str, 1.0f);
  }
}

TEST_F(UiMotionTest, DisabledAndHiddenButtonsLeaveTheirScaleAlone) {
  Button* button = add<Button>({{100, 100}, {100, 40}});
  tree.step(0.0);
  button->set_disabled(true);
  button->button_down.emit();  // reported for a button disabled at that moment
  tree.step(0.05);
  EXPECT_EQ(button->scale(), glm::vec2(1.0f));

  button->set_disabled(false);
  button->button_down.emit();
  tree.step(0.04);
  EXPECT_LT(button->scale().x, 0.95f);
  button->hide();  // in the middle of its squash
  EXPECT_EQ(button->scale(), glm::vec2(1.0f));
  tree.step(0.1);
  EXPECT_EQ(button->scale(), glm::vec2(1.0f));
}

TEST_F(UiMotionTest, SliderRipplesAtItsThumbWhenADragStarts) {
  HSlider* slider = add<HSlider>({{100, 200}, {300, 24}});
  slider->set_range(0, 50, 1);
  slider->set_value_no_signal(10);
  tree.step(0.0);
  slider->drag_started.emit();
  ASSERT_EQ(layer().ripples().size(), 1u);
  const auto& r = layer().ripples()[0];
  EXPECT_NEAR(r.pos.x, 100.0f + 300.0f * 0.2f, 1e-3f);
  EXPECT_NEAR(r.pos.y, 212.0f, 1e-3f);
  EXPECT_NEAR(r.r1, 21.6f, 1e-4f);
  EXPECT_EQ(r.str, 0.75f);
}

TEST_F(UiMotionTest, EntrancesAtFixedTimes) {
  Control* panel = add<Control>({{0, 0}, {200, 100}});
  UIMotion::pop_in(panel, 0.26, 0.96f, 0.1);
  EXPECT_EQ(panel->modulate().a, 0.0f);
  EXPECT_FLOAT_EQ(panel->scale().x, 0.96f);
  EXPECT_EQ(panel->pivot(), glm::vec2(100.0f, 50.0f));
  tree.step(0.1);  // the delay
  EXPECT_EQ(panel->modulate().a, 0.0f);
  tree.step(0.13);
  EXPECT_NEAR(panel->modulate().a, 0.70711f, 1e-4f);
  EXPECT_NEAR(panel->scale().x, 0.96f + 0.04f * 1.0877f, 1e-4f);
  tree.step(0.2);
  EXPECT_EQ(panel->modulate().a, 1.0f);
  EXPECT_FLOAT_EQ(panel->scale().x, 1.0f);

  // A control of no size only fades.
  Control* dot = add<Control>({{0, 0}, {1, 1}});
  UIMotion::pop_in(dot);
  EXPECT_EQ(dot->scale(), glm::vec2(1.0f));
  EXPECT_EQ(dot->modulate().a, 0.0f);

  // Outside the tree nothing happens.
  Control loose;
  loose.hide();
  UIMotion::pop_in(&loose);
  UIMotion::fade_in(&loose);
  UIMotion::slide_in(&loose);
  EXPECT_FALSE(loose.visible());
  UIMotion::pop_in(nullptr);

  Label* label = add<Label>({{0, 200}, {100, 20}});
  UIMotion::content_swap(label);
  EXPECT_FLOAT_EQ(label->modulate().a, 0.3f);
  tree.step(0.1);
  EXPECT_NEAR(label->modulate().a, 0.3f + 0.7f * ease(Easing::sine_out, 0.5f), 1e-5f);
}

TEST_F(UiMotionTest, SlideRestartsFromItsTrueBaseAndEndsExactlyThere) {
  Control* card = add<Control>({{40, 60}, {200, 80}});
  const std::array<float, 4> base = card->offsets();
  UIMotion::slide_in(card, {26.0f, 10.0f});
  EXPECT_EQ(card->offset(Side::left), 66.0f);
  EXPECT_EQ(card->offset(Side::bottom), 150.0f);
  EXPECT_EQ(card->modulate().a, 0.0f);
  tree.step(0.05);
  EXPECT_LT(card->offset(Side::left), 66.0f);
  EXPECT_GT(card->offset(Side::left), 40.0f);

  UIMotion::slide_in(card, {-30.0f, 0.0f}, 0.3, 0.0, false);  // again, mid-slide
  EXPECT_EQ(card->offset(Side::left), 10.0f);  // from the base, not from where the first had got to
  EXPECT_EQ(card->modulate().a, 1.0f);
  tree.step(0.15);
  EXPECT_NEAR(card->offset(Side::left), 40.0f - 30.0f * (1.0f - ease(Easing::quint_out, 0.5f)), 1e-4f);
  tree.step(0.2);
  EXPECT_EQ(card->offsets(), base);
  EXPECT_FALSE(card->has_meta(UI_SLIDE_ACTIVE));

  // Cancel in the middle puts the base back and full opacity and scale.
  UIMotion::slide_in(card);
  tree.step(0.05);
  card->set_scale({0.5f, 0.5f});
  UIMotion::cancel(card);
  EXPECT_EQ(card->offsets(), base);
  EXPECT_EQ(card->modulate(), Color{});
  EXPECT_EQ(card->scale(), glm::vec2(1.0f));
  tree.step(0.5);
  EXPECT_EQ(card->offsets(), base);  // the stopped slide does not come back
}

TEST_F(UiMotionTest, StaggerSkipsHiddenChildrenAndNonControls) {
  Control* list = add<Control>({{0, 0}, {400, 400}});
  std::vector<Control*> rows;
  for (int k = 0; k < 5; ++k)
    rows.push_back(add<Control>({{0, 40.0f * static_cast<float>(k)}, {400, 36}}, list));
  rows[1]->hide();
  list->add_child(std::make_unique<Node>("not a control"));
  UIMotion::stagger_in(list, 3, 0.05, 0.2, 0.9f, 0.1);
  EXPECT_EQ(list->modulate().a, 1.0f);  // the container itself is not touched
  EXPECT_EQ(rows[1]->modulate().a, 1.0f);
  for (Control* shown : {rows[0], rows[2], rows[3]}) EXPECT_EQ(shown->modulate().a, 0.0f);
  EXPECT_EQ(rows[4]->modulate().a, 1.0f);  // beyond the first three visible ones
  // The k-th visible child starts after 0.1 + k x 0.05 s.
  tree.step(0.16);
  EXPECT_GT(rows[0]->modulate().a, 0.0f);
  EXPECT_GT(rows[2]->modulate().a, 0.0f);
  EXPECT_EQ(rows[3]->modulate().a, 0.0f);
  tree.step(0.3);
  for (Control* shown : {rows[0], rows[2], rows[3]}) {
    EXPECT_EQ(shown->modulate().a, 1.0f);
    EXPECT_FLOAT_EQ(shown->scale().x, 1.0f);
  }
}

TEST_F(UiMotionTest, PulseAndExits) {
  Control* badge = add<Control>({{0, 0}, {60, 30}});
  UIMotion::pulse(badge, 1.1f, 0.2);
  tree.step(0.08);
  EXPECT_NEAR(badge->scale().x, 1.1f, 1e-5f);
  tree.step(0.12);
  EXPECT_NEAR(badge->scale().x, 1.0f, 1e-5f);
  Control* speck = add<Control>({{0, 0}, {0.5f, 10}});
  UIMotion::pulse(speck);
  tree.step(0.05);
  EXPECT_EQ(speck->scale(), glm::vec2(1.0f));

  int closed = 0;
  Control* panel = add<Control>({{0, 0}, {300, 200}});
  panel->hide();
  UIMotion::close_panel(panel, 0.14, [&] { ++closed; });  // not visible: left alone
  tree.step(0.3);
  EXPECT_EQ(closed, 0);
  panel->show();
  UIMotion::close_panel(panel, 0.14, [&] { ++closed; });
  tree.step(0.07);
  EXPECT_NEAR(panel->modulate().a, 1.0f - ease(Easing::sine_in, 0.5f), 1e-5f);
  EXPECT_NEAR(panel->scale().x, 1.0f - 0.045f * ease(Easing::sine_in, 0.5f), 1e-5f);
  tree.step(0.07);
  EXPECT_FALSE(panel->visible());
  EXPECT_EQ(panel->modulate().a, 1.0f);
  EXPECT_EQ(panel->scale(), glm::vec2(1.0f));
  EXPECT_EQ(closed, 1);

  Control* toast = add<Control>({{0, 0}, {300, 40}});
  UIMotion::fade_out_hide(toast, 0.16, [&] { ++closed; });
  tree.step(0.08);
  EXPECT_EQ(toast->scale(), glm::vec2(1.0f));  // no shrink
  toast->queue_free();                         // freed mid-animation: no callback
  tree.step(0.0);
  tree.step(0.2);
  EXPECT_EQ(closed, 1);

  // A new motion replaces the old one: the fade-out is stopped where it was.
  Control* card = add<Control>({{0, 0}, {100, 100}});
  UIMotion::fade_out_hide(card, 0.2, [&] { ++closed; });
  tree.step(0.1);
  const float reached = card->modulate().a;
  UIMotion::pulse(card);
  tree.step(0.3);
  EXPECT_TRUE(card->visible());
  EXPECT_EQ(card->modulate().a, reached);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace quarn
