/*
 * Exercises the city picker on the world map: where cities land, how far the overview zooms out,
 * and how a label press and a later reset change the pins, labels and satellite opacity. Most
 * tests build a PickerScene, which puts the view into a scene of a given screen size and logs its
 * city_clicked signals. They press a label or call select_city, let scene time pass, then read the
 * view's state or replay its drawing into a RecordingCanvas.
 */
#include "shell/world_map_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/recording_canvas.h"
#include "screen_scene.h"

namespace quarn {
namespace {

using testing_ui::ScreenScene;

// The pins drawn: each pin is one disc of radius 4 at the city's screen point.
std::vector<glm::vec2> drawn_pins(WorldMapView& view) {
  RecordingCanvas canvas;
  view.draw(canvas);
  std::vector<glm::vec2> pins;
  for (const DrawCommand* c : canvas.of_kind(DrawKind::circle)) {
    // Radius is what tells a pin from other circles. Pins keep their drawing order, which the
    // wide-screen check relies on when it takes index 2 as San Francisco.
    if (c->radius == 4.0f) pins.push_back(c->points[0]);
  }
  return pins;
}

// The scene owns the view, and the pointer kept here only observes it. The signal handler captures
// this, so a PickerScene must stay where it was built.
struct PickerScene : ScreenScene {
  explicit PickerScene(glm::vec2 screen) : ScreenScene(screen) {
    view = add(std::make_unique<WorldMapView>());
    view->city_clicked.connect([this](const std::string& id) { clicked.push_back(id); });
    frames(1);
  }
  WorldMapView* view = nullptr;
  std::vector<std::string> clicked;
};

TEST(WorldMapView, ProjectsCitiesOntoTheMapPixels) {
  const struct {
    const char* id;
    glm::vec2 world;
  } cases[] = {{"manhattan", {904.66f, 369.16f}},
               {"tokyo", {2728.02f, 412.34f}},
               {"sanfrancisco", {491.35f, 394.58f}},
               {"legacy", {1536.0f, 606.0f}}};
  for (const auto& c : cases) {
    const glm::vec2 at = WorldMapView::_city_world(c.id);
    EXPECT_NEAR(at.x, c.world.x, 0.01) << c.id;
    EXPECT_NEAR(at.y, c.world.y, 0.01) << c.id;
  }
}

// Where the three pins fit the covering overview holds; on 16:9 it zooms out until Tokyo fits too.
TEST(WorldMapView, OverviewShowsEveryPinWithItsLabel) {
  // Tokyo lies 1192.02 map pixels right of the centre at x = 1536. At 1080 / 1212 = 0.891 that is
  // 1062 px: inside the 1200 px half-width of the first screen but past the 960 px of the second,
  // so there the half-width less the margin sets the zoom.
  const struct {
    glm::vec2 screen;
    float zoom;
  } cases[] = {{{2400.0f, 1080.0f}, 1080.0f / 1212.0f},
               {{1920.0f, 1080.0f}, (960.0f - WorldMapView::PIN_MARGIN) / 1192.02f},
               {{1280.0f, 720.0f}, (640.0f - WorldMapView::PIN_MARGIN) / 1192.02f}};
  for (const auto& c : cases) {
    PickerScene scene(c.screen);
    EXPECT_NEAR(scene.view->view_zoom(), c.zoom, 1e-4) << c.screen.x;
    const auto pins = drawn_pins(*scene.view);
    ASSERT_EQ(pins.size(), 3u) << c.screen.x;
    for (const glm::vec2 pin : pins) {
      EXPECT_GE(pin.x, WorldMapView::PIN_MARGIN - 0.01f);
      EXPECT_LE(pin.x, c.screen.x - WorldMapView::PIN_MARGIN + 0.01f);
    }
    for (const char* id : {"manhattan", "tokyo", "sanfrancisco"}) {
      const Button* label = scene.view->label(id);
      ASSERT_TRUE(label->is_visible_in_tree());
      EXPECT_GE(label->position().x, 0.0f) << id;
      EXPECT_LE(label->position().x + label->size().x, c.screen.x) << id;
    }
  }
  PickerScene wide({2400.0f, 1080.0f});
  // San Francisco is left of the centre: 1200 - 1044.65 x 0.891 gives about 269 px.
  EXPECT_NEAR(drawn_pins(*wide.view)[2].x, 1200.0f + (491.35f - 1536.0f) * 1080.0f / 1212.0f, 0.05);
}

TEST(WorldMapView, ZoomEndsWithThePickedCityWhereItWasPressed) {
  PickerScene scene({1920.0f, 1080.0f});
  WorldMapView& view = *scene.view;
  // Taken before the press, because the zoom changes the projection that the end position is
  // compared with.
  const glm::vec2 anchor = view._world_to_screen(WorldMapView::_city_world("tokyo"));
  scene.view->label("tokyo")->pressed.emit();
  EXPECT_EQ(scene.clicked, std::vector<std::string>{"tokyo"});
  EXPECT_TRUE(view.animating());
  // The satellite fade begins once the eased progress passes 0.52, 0.64 s into the 1.25 s zoom.
  scene.seconds(0.62);
  EXPECT_EQ(view.sat_alpha(), 0.0f);
  scene.seconds(0.05);
  EXPECT_GT(view.sat_alpha(), 0.0f);
  scene.seconds(0.7);
  EXPECT_FALSE(view.animating());
  EXPECT_FLOAT_EQ(view.sat_alpha(), 1.0f);
  // The target is a multiple of the covering zoom, not of the overview, which is smaller on this
  // 16:9 screen: 6.8 x 0.891 is about 6.06.
  EXPECT_NEAR(view.view_zoom(), 6.8f * view._cover_zoom(), 1e-5);
  const glm::vec2 now = view._world_to_screen(WorldMapView::_city_world("tokyo"));
  EXPECT_NEAR(now.x, anchor.x, 0.01);
  EXPECT_NEAR(now.y, anchor.y, 0.01);
  // Zoomed in: only the picked label and pin show; a second press on it does nothing.
  EXPECT_FALSE(view.label("manhattan")->is_visible_in_tree());
  EXPECT_TRUE(view.label("tokyo")->is_visible_in_tree());
  EXPECT_EQ(drawn_pins(view).size(), 1u);
  view.label("tokyo")->pressed.emit();
  EXPECT_EQ(scene.clicked.size(), 1u);
}

// A press 0.5 s into the 1.25 s zoom is reported again, unlike one on a city already zoomed in. An
// unknown id is ignored and emits nothing.
TEST(WorldMapView, PressDuringTheZoomRestartsIt) {
  PickerScene scene({1920.0f, 1080.0f});
  scene.view->label("manhattan")->pressed.emit();
  scene.seconds(0.5);
  scene.view->label("manhattan")->pressed.emit();
  EXPECT_EQ(scene.clicked.size(), 2u);
  EXPECT_TRUE(scene.view->animating());
  scene.view->select_city("atlantis");
  EXPECT_EQ(scene.clicked.size(), 2u);
}

TEST(WorldMapView, AnimatedResetDropsTheImageAndBringsLabelsBack) {
  PickerScene scene({1920.0f, 1080.0f});
  WorldMapView& view = *scene.view;
  view.select_city("sanfrancisco");
  scene.seconds(1.4);
  // Passing false asks for the animated way back. The selection and the satellite image go at
  // once; just the zoom takes time.
  view.reset_view(false);
  EXPECT_TRUE(view.sel_id().empty());
  EXPECT_EQ(view.sat_alpha(), 0.0f);
  scene.frames(1);
  // Still zoomed far in: the other labels stay hidden until the zoom falls below 1.7 x the overview.
  EXPECT_FALSE(view.label("tokyo")->is_visible_in_tree());
  // Labels must return while the zoom is still running, not merely once it ends. The limit of 60
  // frames keeps the loop finite if the animation never stops.
  bool shown_during = false;
  for (int i = 0; i < 60 && view.animating(); ++i) {
    scene.frames(1);
    if (view.animating() && view.label("tokyo")->is_visible_in_tree()) shown_during = true;
  }
  EXPECT_TRUE(shown_during);
  scene.seconds(0.2);
  EXPECT_NEAR(view.view_zoom(), view._base_zoom(), 1e-6);
  EXPECT_EQ(drawn_pins(view).size(), 3u);
}

// With no tree to advance an animation, even the animated form has to reach its end state within
// the call.
TEST(WorldMapView, ResetOutsideTheTreeJumpsToTheOverview) {
  WorldMapView view;
  view.reset_view(false);
  EXPECT_FALSE(view.animating());
  EXPECT_EQ(view.view_center(), WorldMapView::_overview_center());
}

}  // namespace
}  // namespace quarn
