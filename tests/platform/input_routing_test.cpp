/*
 * Sends made-up touch, mouse and key events through a Tree and compares which nodes received them,
 * and in what order, with an expected journal. The test nodes append "name event" entries to one
 * shared journal, which the scene's send clears first, so each result holds the effect of a single
 * event. The tree itself remembers captured fingers and buttons, hover and focus between sends, so
 * the order of sends within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tree.h"

namespace quarn {
namespace {

using Journal = std::vector<std::string>;

std::string describe(const InputEvent& event) {
  if (const auto* touch = event.as<TouchEvent>()) return touch->pressed ? "press" : "release";
  if (event.as<TouchDragEvent>()) return "drag";
  if (const auto* button = event.as<MouseButtonEvent>()) return button->pressed ? "down" : "up";
  if (event.as<MouseMotionEvent>()) return "motion";
  if (event.as<MouseWheelEvent>()) return "wheel";
  if (event.as<KeyEvent>()) return "key";
  // Whatever matches none of the checks above is reported as text, so a new event type would
  // appear under that name until it gets its own check.
  return "text";
}

// A rectangle that takes pointer input with a given filter and notes what reaches it.
class TestControl : public Node {
 public:
  TestControl(std::string name, Journal& journal, glm::vec2 from, glm::vec2 to, MouseFilter filter,
              bool accepts = false)
      : Node(std::move(name)), journal_(journal), from_(from), to_(to), filter_(filter), accepts_(accepts) {}
  MouseFilter mouse_filter() const override { return filter_; }
  bool has_point(glm::vec2 p) const override {
    // The near edges are inside and the far edges outside: the button at 10..30 takes x = 10 but
    // not x = 30, so two rectangles sharing an edge never both claim a point.
    return p.x >= from_.x && p.y >= from_.y && p.x < to_.x && p.y < to_.y;
  }
  void gui_input(InputEvent& event) override {
    // The entry is written before the event is marked, so the journal shows what arrived whether
    // or not the control accepts it.
    journal_.push_back(name() + " " + describe(event));
    if (accepts_) event.handled = true;
  }
  int z_index() const override { return z; }
  bool clips_children() const override { return clip; }
  void mouse_entered() override { journal_.push_back(name() + " enter"); }
  void mouse_exited() override { journal_.push_back(name() + " exit"); }

 private:
  Journal& journal_;
  glm::vec2 from_;
  glm::vec2 to_;
  MouseFilter filter_;
  bool accepts_;

 public:
  // Public and changeable so that a test can reorder or clip a control after it has joined the
  // tree.
  int z = 0;
  bool clip = false;
};

class Layer : public Node {
 public:
  Layer(std::string name, int order) : Node(std::move(name)), order_(order) {}
  std::optional<int> layer_order() const override { return order_; }

 private:
  int order_;
};

// The battlefield: what no control takes.
class Field : public Node {
 public:
  Field(Journal& journal, bool swallow_all_early = false)
      : Node("field"), journal_(journal), swallow_(swallow_all_early) {}
  void input(InputEvent& event) override {
    // Marking the event here, ahead of the controls, keeps it from them and from unhandled_input.
    // Nothing is noted at this point, so a swallowed event leaves the journal empty.
    if (swallow_) event.handled = true;
  }
  void unhandled_input(InputEvent& event) override { journal_.push_back("field " + describe(event)); }

 private:
  Journal& journal_;
  bool swallow_;
};

InputEvent press(glm::vec2 at, int finger = 0) {
  return {TouchEvent{finger, true, at}};
}
InputEvent release(glm::vec2 at, int finger = 0) {
  return {TouchEvent{finger, false, at}};
}
InputEvent drag(glm::vec2 at, int finger = 0) {
  return {TouchDragEvent{finger, at, {1, 0}}};
}

// Scene: a field under two layers. Layer 1 (added last) holds a panel (Pass) at 0..100 with a
// button (Stop) at 10..30 inside and an overlay (Ignore) over everything; layer 5 (added first)
// holds a dialog (Stop) at 80..120.
struct RoutingScene {
  // Declared before the tree so that it is destroyed after it: the nodes hold references to this
  // journal.
  Journal journal;
  Tree tree;
  // The tree owns these nodes through the unique_ptr handed to add_child. The pointers here only
  // observe, so one must not be used once its node has been freed.
  Field* field;
  TestControl* panel;
  TestControl* button;
  TestControl* dialog;

  explicit RoutingScene(bool swallow_early = false) {
    Node* scene = tree.root()->add_child(std::make_unique<Node>("scene"));
    field = scene->add_child(std::make_unique<Field>(journal, swallow_early));
    auto* top = scene->add_child(std::make_unique<Layer>("top", 5));
    dialog = top->add_child(
        std::make_unique<TestControl>("dialog", journal, glm::vec2(80), glm::vec2(120), MouseFilter::Stop));
    auto* hud = scene->add_child(std::make_unique<Layer>("hud", 1));
    panel = hud->add_child(
        std::make_unique<TestControl>("panel", journal, glm::vec2(0), glm::vec2(100), MouseFilter::Pass));
    button = panel->add_child(
        std::make_unique<TestControl>("button", journal, glm::vec2(10), glm::vec2(30), MouseFilter::Stop));
    hud->add_child(
        std::make_unique<TestControl>("overlay", journal, glm::vec2(0), glm::vec2(500), MouseFilter::Ignore));
  }
  Journal send(InputEvent event) {
    // Entries from earlier sends or from setup are dropped, so callers can compare the whole
    // returned journal.
    journal.clear();
    tree.handle_input(std::move(event));
    return journal;
  }
};

TEST(InputRouting, PressesGoToTheTopControlAndStopOrPass) {
  struct Case {
    const char* what;
    glm::vec2 at;
    Journal expected;
  };
  const Case cases[] = {
      {"a Stop control takes it alone", {20, 20}, {"button press"}},
      {"Pass hands it on to the field", {50, 50}, {"panel press", "field press"}},
      {"the higher layer wins though earlier in the tree", {90, 90}, {"dialog press"}},
      {"Ignore lets it through", {300, 300}, {"field press"}},
  };
  for (const auto& c : cases) {
    // A new scene for each case, since a press leaves its finger captured in the tree.
    RoutingScene scene;
    EXPECT_EQ(scene.send(press(c.at)), c.expected) << c.what;
  }
}

TEST(InputRouting, ZIndexAndClippingDecideWithinALayer) {
  RoutingScene scene;
  // A badge drawn above the button though earlier in the tree, and a clipped child sticking out.
  auto* badge = scene.panel->add_child(
      std::make_unique<TestControl>("badge", scene.journal, glm::vec2(25), glm::vec2(40), MouseFilter::Stop));
  auto* scroll = scene.panel->add_child(std::make_unique<TestControl>("scroll", scene.journal, glm::vec2(50),
                                                                      glm::vec2(70), MouseFilter::Pass));
  scroll->clip = true;
  scroll->add_child(
      std::make_unique<TestControl>("row", scene.journal, glm::vec2(60), glm::vec2(200), MouseFilter::Stop));
  // The button covers 10..30 and the badge 25..40, so (27, 27) lies in both. Their z is equal
  // here, and the later sibling wins.
  EXPECT_EQ(scene.send(press({27, 27})), (Journal{"badge press"})) << "added later: on top";
  badge->z = -1;
  EXPECT_EQ(scene.send(press({27, 27})), (Journal{"button press"})) << "a lower z goes below";
  EXPECT_EQ(scene.send(press({65, 65})), (Journal{"row press"}));
  // The point is inside the row (60..200) but outside the scroll (50..70), whose clip flag cuts it
  // off. The overlay also covers it but ignores input, so the field gets the press.
  EXPECT_EQ(scene.send(press({150, 150})), (Journal{"field press"}))
      << "the row is cut off outside the scroll";
}

TEST(InputRouting, HiddenControlsTakeNoInput) {
  RoutingScene scene;
  // Only the panel is hidden, yet the button inside it, which also covers (20, 20), must drop out
  // with it.
  scene.panel->hide();
  EXPECT_EQ(scene.send(press({20, 20})), (Journal{"field press"}));
}

TEST(InputRouting, AReleaseAlwaysClearsTheFinger) {
  RoutingScene scene;
  scene.send(press({20, 20}, 0));
  // A second finger on the field, so that each finger is seen to keep its own target.
  scene.send(press({300, 300}, 1));
  EXPECT_EQ(scene.tree.touches().size(), 2u);
  // The control that took the press keeps the finger wherever it goes; the field never sees it.
  EXPECT_EQ(scene.send(drag({400, 400}, 0)), (Journal{"button drag"}));
  // The release goes to the button although (400, 400) is far outside it, and only then is the
  // finger forgotten.
  EXPECT_EQ(scene.send(release({400, 400}, 0)), (Journal{"button release"}));
  EXPECT_EQ(scene.tree.touches().count(0), 0u);
  EXPECT_EQ(scene.send(release({300, 300}, 1)), (Journal{"field release"}));
  EXPECT_TRUE(scene.tree.touches().empty());
  // Finger 0 again, on the field this time: no longer the button's.
  scene.send(press({300, 300}, 0));
  // (20, 20) lies over the button, but the finger went down on the field. A capture left over from
  // the first press would give "button drag" here.
  EXPECT_EQ(scene.send(drag({20, 20}, 0)), (Journal{"field drag"}));
}

TEST(InputRouting, AReleaseTakenBeforeTheControlsStillClearsTheFinger) {
  RoutingScene scene;
  scene.send(press({20, 20}));
  Tree& tree = scene.tree;
  // A node now takes everything in input(), the release included.
  auto* swallower = tree.root()->add_child(std::make_unique<Field>(scene.journal, true));
  // The swallower marks the release as handled in input(), so neither the button nor the field
  // notes it. The tree must still drop the finger, or touches() would keep an entry for a finger
  // that is up.
  EXPECT_TRUE(scene.send(release({20, 20})).empty());
  EXPECT_TRUE(tree.touches().empty());
  // Without this the swallower would take the next press and drag as well, and the journal would
  // stay empty.
  tree.root()->remove_child(swallower);
  scene.send(press({300, 300}));
  EXPECT_EQ(scene.send(drag({300, 300})), (Journal{"field drag"})) << "the button lost the finger";
}

TEST(InputRouting, AFreedCaptureStillSwallowsTheRelease) {
  RoutingScene scene;
  scene.send(press({20, 20}));
  scene.button->queue_free();
  // queue_free only asks for removal; the step lets the tree carry it out before the release
  // arrives. From here on scene.button must not be used.
  scene.tree.step(0.016);
  // The finger still counts as captured after its control is gone. If the release fell through,
  // the field would see the end of a press that it never saw begin.
  EXPECT_TRUE(scene.send(release({20, 20})).empty()) << "the field never saw the press";
  EXPECT_TRUE(scene.tree.touches().empty());
}

TEST(InputRouting, MouseIsCapturedUntilEveryButtonIsUp) {
  RoutingScene scene;
  EXPECT_EQ(scene.send({MouseMotionEvent{{20, 20}, {}, false, false}}),
            (Journal{"button enter", "button motion"}));
  scene.send({MouseButtonEvent{MouseButton::Left, true, false, false, {20, 20}}});
  // This press is at (300, 300), outside the button, but the left button is still held there, so
  // the capture covers it too.
  scene.send({MouseButtonEvent{MouseButton::Right, true, false, false, {300, 300}}});
  // Hover and capture are separate: the pointer has left the button, which gives the exit, while
  // the motion still goes to the button that holds the capture.
  EXPECT_EQ(scene.send({MouseMotionEvent{{300, 300}, {}, true, false}}),
            (Journal{"button exit", "button motion"}));
  scene.send({MouseButtonEvent{MouseButton::Left, false, false, false, {300, 300}}});
  // Left is already up but right was still down, so this last release also belongs to the button.
  // The capture ends after it.
  EXPECT_EQ(scene.send({MouseButtonEvent{MouseButton::Right, false, false, false, {300, 300}}}),
            (Journal{"button up"}));
  // There is no second exit, because it was noted when the pointer first left the button.
  EXPECT_EQ(scene.send({MouseMotionEvent{{300, 300}, {}, false, false}}), (Journal{"field motion"}));
  // With nothing captured, the wheel goes by its own position, and (90, 90) is on the dialog in
  // the higher layer.
  EXPECT_EQ(scene.send({MouseWheelEvent{1.0f, false, {90, 90}}}), (Journal{"dialog wheel"}));
}

TEST(InputRouting, KeysGoToTheFocusedControlFirst) {
  RoutingScene scene;
  // send takes its event by value, so this one can be sent twice without carrying a handled mark
  // from the first send into the second.
  const InputEvent escape{KeyEvent{27, true, false, 0}};
  EXPECT_EQ(scene.send(escape), (Journal{"field key"}));
  scene.tree.set_focus(scene.button);
  EXPECT_EQ(scene.send(escape), (Journal{"button key", "field key"}))
      << "a control that does not accept passes it on";
  EXPECT_TRUE(escape.is_key_press(27));
  EXPECT_FALSE((InputEvent{KeyEvent{27, true, true, 0}}.is_key_press(27))) << "an echo is no press";
}

}  // namespace
}  // namespace quarn
