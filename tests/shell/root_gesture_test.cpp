/*
 * Checks how touches and mouse input become camera moves and orders, in two layers. The gesture
 * tests send raw events through the tree to the root and let frames pass to make holds longer,
 * then look at the camera or at the orders a recorder took. The tap rule tests leave the input
 * path out: they build a view from the scene's camera and call the tap and picking functions
 * directly. Both start from a battle whose pull-in is cut short, so that the camera is at rest
 * before anything is measured.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/canvas_layer.h"
#include "platform/ui/color_rect.h"
#include "root_fixture.h"
#include "sim/game.h"
#include "support/recording_orders.h"

namespace quarn {
namespace {

// Gestures on a battle of the small fixture city, their orders taken by a recording stand-in.
class RootGestureTest : public MenuRootFixture {
 protected:
  void SetUp() override {
    MenuRootFixture::SetUp();
    root().start_battle("us");
    root().battle_intro_t = 0.0;
    // Well inside the dry western half, so the focus is taken as given and not moved toward an
    // objective.
    root().set_camera_focus(250.0, 500.0);
    root().orders = &orders_;
  }
  void finger(int index, bool pressed, glm::vec2 at) { tree_.handle_input(InputEvent{TouchEvent{index, pressed, at}}); }
  // `relative` is the step from the finger's previous position, not from where it went down;
  // callers must keep the two in agreement.
  void drag(int index, glm::vec2 at, glm::vec2 relative) {
    tree_.handle_input(InputEvent{TouchDragEvent{index, at, relative}});
  }
  void mouse(bool pressed, glm::vec2 at, bool emulated = false) {
    tree_.handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, pressed, false, emulated, at}});
  }
  // Frames of 1/60 s, about `ms` milliseconds.
  void wait_ms(int ms) { step(ms * 60 / 1000); }
  // Looks at the last order alone and matches its first word, as the arguments follow it in the
  // same text. Clear the calls before a new gesture, or an older move would count.
  bool moved() const {
    return !orders_.calls.empty() && orders_.calls.back().rfind("move", 0) == 0;
  }
  RecordingOrders orders_;
};

TEST_F(RootGestureTest, ATapIsShortAndStaysNearItsStart) {
  const glm::vec2 start{640.0f, 400.0f};
  struct Case {
    const char* name;
    int held_ms;
    glm::vec2 release;
    bool tap;
  };
  // The cases bracket the limits: 300 ms and 15 px still pass, while 400 ms or 25 px, each on its
  // own, do not.
  const Case cases[] = {
      {"300 ms, 15 px", 300, start + glm::vec2(15.0f, 0.0f), true},
      {"400 ms", 400, start, false},
      {"released 25 px away", 100, start + glm::vec2(25.0f, 0.0f), false},
  };
  for (const Case& c : cases) {
    orders_.calls.clear();
    finger(0, true, start);
    // The hold is counted in frames, so they must pass between press and release: 400 ms is 24
    // frames.
    wait_ms(c.held_ms);
    finger(0, false, c.release);
    EXPECT_EQ(moved(), c.tap) << c.name;
  }
}

TEST_F(RootGestureTest, APanStartsBeyondFourteenPixelsAndEndsTheTap) {
  const glm::vec2 start{640.0f, 400.0f};
  // Wandering 10 px and back is still a tap.
  finger(0, true, start);
  drag(0, start + glm::vec2(10.0f, 0.0f), {10.0f, 0.0f});
  drag(0, start, {-10.0f, 0.0f});
  finger(0, false, start);
  EXPECT_TRUE(moved());
  // Past 14 px the finger pans: the target follows, and a release 15 px away is no tap.
  orders_.calls.clear();
  const double tx = root().cam_tx;
  finger(0, true, start);
  drag(0, start + glm::vec2(16.0f, 0.0f), {16.0f, 0.0f});
  // The finger comes back to 15 px, a distance the test above accepts as a tap. What rules the tap
  // out here is that a pan has begun, not where the finger was lifted.
  drag(0, start + glm::vec2(15.0f, 0.0f), {-1.0f, 0.0f});
  finger(0, false, start + glm::vec2(15.0f, 0.0f));
  EXPECT_FALSE(moved());
  EXPECT_NE(root().cam_tx, tx);
}

TEST_F(RootGestureTest, AfterTwoFingersTheLastOneNeitherPansNorTaps) {
  const glm::vec2 a{500.0f, 400.0f};
  const glm::vec2 b{700.0f, 400.0f};
  finger(0, true, a);
  finger(1, true, b);
  const double dist = root().cam_dist;
  // The gap between the fingers grows from 200 to 300 px, and the camera distance shrinks by the
  // inverse ratio, to two thirds.
  drag(1, {800.0f, 400.0f}, {100.0f, 0.0f});  // spread: zoom in by 200/300
  EXPECT_NEAR(root().cam_dist, dist * 200.0 / 300.0, 1e-6);
  finger(1, false, {800.0f, 400.0f});
  const double tx = root().cam_tx;
  // 40 px is far past the 14 px at which a single finger would pan, yet the finger left over from
  // a pair must not move the target.
  drag(0, a + glm::vec2(40.0f, 0.0f), {40.0f, 0.0f});
  EXPECT_EQ(root().cam_tx, tx);
  finger(0, false, a + glm::vec2(40.0f, 0.0f));
  EXPECT_TRUE(orders_.calls.empty());
}

TEST_F(RootGestureTest, TwistAndTwoFingerPitch) {
  finger(0, true, {500.0f, 400.0f});
  finger(1, true, {700.0f, 400.0f});
  const double yaw = root().cam_yaw;
  const double pitch = root().cam_pitch;
  drag(1, {700.0f, 420.0f}, {0.0f, 20.0f});  // the pair turns and its midpoint moves 10 px down
  // The line between the fingers goes from (200, 0) to (200, 20), an angle of about 0.1 rad, and
  // the yaw falls by as much.
  EXPECT_NEAR(root().cam_yaw, yaw - std::atan2(20.0, 200.0), 1e-6);
  // The midpoint goes from y = 400 to 410; at 0.0035 rad per pixel that adds 0.035 rad, held at
  // the upper pitch limit of 1.25.
  EXPECT_NEAR(root().cam_pitch, std::min(1.25, pitch + 0.0035 * 10.0), 1e-6);
}

TEST_F(RootGestureTest, ALongPressArmsABoxThatSelectsOnlyWhenBigEnough) {
  const glm::vec2 start{600.0f, 350.0f};
  struct Case {
    glm::vec2 end;
    bool selects;
  };
  // A 10 x 10 px box is too small and selects nothing. 20 x 5 px is enough: one short side does
  // not spoil it.
  for (const Case& c : {Case{start + glm::vec2(10.0f, 10.0f), false}, Case{start + glm::vec2(20.0f, 5.0f), true}}) {
    orders_.calls.clear();
    finger(0, true, start);
    wait_ms(400);
    EXPECT_TRUE(root().box_armed);
    // 9 px would be too little to start a pan, but once the box is armed it opens the box, and the
    // HUD is told to show it.
    drag(0, start + glm::vec2(9.0f, 0.0f), {9.0f, 0.0f});
    EXPECT_TRUE(root().box_active);
    EXPECT_TRUE(root().hud->box_active);
    // The step is counted from the 9 px position of the drag before, hence the subtraction.
    drag(0, c.end, c.end - start - glm::vec2(9.0f, 0.0f));
    finger(0, false, c.end);
    // The box leaves the HUD on release whether or not it selected anything.
    EXPECT_FALSE(root().hud->box_active);
    const bool selected = !orders_.calls.empty() && orders_.calls.back().rfind("select_units", 0) == 0;
    EXPECT_EQ(selected, c.selects) << c.end.x;
  }
}

TEST_F(RootGestureTest, NoLongPressWhileAFortificationIsArmed) {
  root().game->pending_fort = "sandbag";
  finger(0, true, {600.0f, 350.0f});
  // Longer than the 400 ms that arm the box in the test above.
  wait_ms(500);
  EXPECT_FALSE(root().box_armed);
  finger(0, false, {600.0f, 350.0f});
}

TEST_F(RootGestureTest, MouseClicksWheelAndEmulatedEvents) {
  mouse(true, {640.0f, 400.0f});
  // For a finger a hold of 400 ms already rules out a tap; the mouse has no such limit.
  wait_ms(2000);
  mouse(false, {645.0f, 400.0f});
  EXPECT_TRUE(moved()) << "a long click that did not move is a tap";
  orders_.calls.clear();
  mouse(true, {640.0f, 400.0f}, true);
  mouse(false, {640.0f, 400.0f}, true);
  EXPECT_TRUE(orders_.calls.empty()) << "mouse events made from touches are ignored";
  const double dist = root().cam_dist;
  tree_.handle_input(InputEvent{MouseWheelEvent{1.0f, false, {640.0f, 400.0f}}});
  EXPECT_NEAR(root().cam_dist, dist * 0.86, 1e-9);
  tree_.handle_input(InputEvent{MouseWheelEvent{-1.0f, false, {640.0f, 400.0f}}});
  // One notch in and one out do not cancel exactly: 0.86 x 1.16 = 0.9976.
  EXPECT_NEAR(root().cam_dist, dist * 0.86 * 1.16, 1e-9);
}

TEST_F(RootGestureTest, AFingerOnAControlIsForgottenWhenLifted) {
  auto* button = root().ui_layer->add_child(std::make_unique<ColorRect>(Color{}, "Button"));
  button->set_mouse_filter(MouseFilter::Stop);
  button->set_anchors(0.0f, 0.0f, 0.0f, 0.0f);
  button->set_offsets(0.0f, 0.0f, 200.0f, 200.0f);
  step();
  finger(0, true, {50.0f, 50.0f});
  // The root counts the finger even though a control lies under it, so it must also see the
  // release.
  EXPECT_EQ(root().touches().size(), 1u);
  finger(0, false, {50.0f, 50.0f});
  step();
  EXPECT_TRUE(root().touches().empty());
  EXPECT_TRUE(orders_.calls.empty());
  // A finger left behind in the list would make this touch the second of a pair, and no tap would
  // come of it.
  finger(0, true, {640.0f, 400.0f});
  finger(0, false, {640.0f, 400.0f});
  EXPECT_TRUE(moved());
}

TEST_F(RootGestureTest, TheGroundPointFollowsTheHills) {
  // Straight down from above a point the ray meets the ground there, whatever its height.
  Root& r = root();
  r.cam_dist = 400.0;
  // The steepest pitch the camera allows. The ray through the middle of the screen still slants a
  // little, and the 40 m margins leave room for that.
  r.cam_pitch = 1.25;
  r.set_camera_focus(300.0, 700.0);
  const glm::vec2 centre = tree_.viewport_size() * 0.5f;
  const std::optional<GroundPoint> hit = r._ground_point(centre);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->x, 300.0, 40.0);
  EXPECT_NEAR(hit->z, 700.0, 40.0);
}

}  // namespace
}  // namespace quarn

namespace quarn {
namespace {

// The tap rules in their order, on a battle with an own squad and a revealed enemy close together.
class TapRulesTest : public MenuRootFixture {
 protected:
  void SetUp() override {
    MenuRootFixture::SetUp();
    root().start_battle("us");
    root().battle_intro_t = 0.0;
    root().cam_dist = 500.0;
    root().set_camera_focus(300.0, 600.0);
    Game& game = *root().game;
    own_ = game.spawn_unit("us_inf", 300.0, 600.0, 0);
    // The same unit type as the own squad: the last argument, the team, is what makes it the
    // enemy.
    enemy_ = game.spawn_unit("us_inf", 340.0, 600.0, 1);
    ASSERT_TRUE(own_ && enemy_);
    // Keeps the enemy in sight, without which it could not be picked.
    enemy_->revealed = 100.0;
  }
  glm::vec2 screen_of(const Unit& unit) {
    const PickView view(*root().camera, tree_.viewport_size(), root().map_data.get(), ground_top_of(root().map_data.get()));
    // Aims above the unit's foot, at 0.55 x 3 = 1.65 times the unit scale. The result is
    // dereferenced unchecked, so the unit must be in the camera's view.
    return *view.screen_of({unit.x, unit.y + 0.55 * 3.0 * root().game->unit_scale, unit.z});
  }
  // Taps with a fresh recorder and view and returns just the first word of each order, joined by
  // "; ", such as "deselect_air; tap_unit". An empty text means that no order was given.
  std::string tap(glm::vec2 at) {
    RecordingOrders orders;
    const PickView view(*root().camera, tree_.viewport_size(), root().map_data.get(), ground_top_of(root().map_data.get()));
    handle_tap(view, *root().game, orders, at);
    std::string joined;
    for (const std::string& call : orders.calls) joined += (joined.empty() ? "" : "; ") + call.substr(0, call.find(' '));
    return joined;
  }
  Unit* own_ = nullptr;
  Unit* enemy_ = nullptr;
};

// Pending actions are added one after another and never cleared, so each new one must win over
// those already set. From strongest to weakest: battle ended, fortification, air strike, air
// sortie, support fire, then the unit or ground under the tap.
TEST_F(TapRulesTest, TheFirstMatchingRuleActs) {
  Game& game = *root().game;
  const glm::vec2 on_enemy = screen_of(*enemy_);
  const glm::vec2 on_own = screen_of(*own_);
  const glm::vec2 empty{100.0f, 650.0f};
  EXPECT_EQ(tap(empty), "move");
  EXPECT_EQ(tap(on_own), "deselect_air; tap_unit");
  game.pending_support = PendingSupport{0, "offmap", "us_tube_bty", nullptr, "HE", "ffe", std::nullopt};
  EXPECT_EQ(tap(on_enemy), "plot_support_target");
  {
    // Called without tap(), which drops the arguments: here they matter. A shot at the enemy
    // carries its position and its nid.
    RecordingOrders orders;
    const PickView view(*root().camera, tree_.viewport_size(), root().map_data.get(), 0.0);
    handle_tap(view, game, orders, on_enemy);
    EXPECT_EQ(orders.calls.back(), fmt::format("plot_support_target 340 600 {}", enemy_->nid));
    orders.calls.clear();
    handle_tap(view, game, orders, on_own);
    EXPECT_EQ(orders.calls.back().substr(orders.calls.back().rfind(' ')), " -") << "own units are ground";
  }
  game.pending_air = PendingAir{0, "us_a10", "cas"};
  EXPECT_EQ(tap(on_enemy), "confirm_air_sortie");
  game.pending_strike_type = "us_a10";
  EXPECT_EQ(tap(on_enemy), "confirm_airstrike");
  game.pending_fort = "sandbag";
  EXPECT_EQ(tap(on_enemy), "confirm_fort");
  game.ended = true;
  EXPECT_EQ(tap(on_enemy), "");
}

TEST_F(TapRulesTest, AnOwnUnitWithinItsRadiusWinsOverACloserEnemy) {
  const PickView view(*root().camera, tree_.viewport_size(), root().map_data.get(), 0.0);
  EXPECT_EQ(unit_at_screen(view, *root().game, screen_of(*enemy_)), enemy_) << "40 m apart: the enemy alone";
  // The tap is exactly on the enemy, so the enemy is the nearer of the two, and the own squad wins
  // all the same.
  enemy_->x = 310.0;
  EXPECT_EQ(unit_at_screen(view, *root().game, screen_of(*enemy_)), own_) << "10 m apart: the own squad";
  // Back to 40 m first: otherwise the own squad would be picked and hide the result for the unseen
  // enemy.
  enemy_->x = 340.0;
  enemy_->revealed = 0.0;
  enemy_->spotted = false;
  EXPECT_EQ(unit_at_screen(view, *root().game, screen_of(*enemy_)), nullptr) << "an enemy out of sight";
}

}  // namespace
}  // namespace quarn
