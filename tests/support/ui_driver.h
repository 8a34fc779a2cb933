#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/label.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/scroll.h"

namespace quarn::testing_ui {

// Where the pointer events that no control takes arrive: the battlefield's gestures in the game.
class BattlefieldProbe : public Node {
 public:
  void unhandled_input(InputEvent& event) override {
    const auto* mouse = event.as<MouseButtonEvent>();
    if (mouse && mouse->pressed) presses.push_back(mouse->position);
    const auto* touch = event.as<TouchEvent>();
    if (touch && touch->pressed) presses.push_back(touch->position);
  }
  std::vector<glm::vec2> presses;
};

// Drives screens on a tree without a window at 1280 x 720: finds controls by their exact text and clicks
// them by routing a press and a release through Tree::handle_input, as a player's mouse would. Made
// without a tree it owns one holding the game's UI layer (the 1280 x 720 reference space) above a
// battlefield probe; made over a tree (a whole scene under test) it drives that one.
class UiDriver {
  // First: the tree the driver owns, if any, exists before `tree` refers to it.
  std::unique_ptr<Tree> own_;

 public:
  static constexpr glm::vec2 kScreen{1280.0f, 720.0f};

  UiDriver() : own_(std::make_unique<Tree>()), tree(*own_) {
    tree.set_viewport_size(kScreen);
    tree.set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), t.viewport_size()); });
    auto made = std::make_unique<Node>("Scene");
    Node* scene = made.get();
    field = scene->add_child(std::make_unique<BattlefieldProbe>());
    layer = scene->add_child(std::make_unique<CanvasLayer>(1, "UiLayer"));
    layer->set_reference_height(CanvasLayer::kReferenceHeight);
    tree.set_scene(std::move(made));
  }
  explicit UiDriver(Tree& driven) : tree(driven) {}

  template <typename T>
  T* add_screen(std::unique_ptr<T> screen) {
    T* added = layer->add_child(std::move(screen));
    layout();
    return added;
  }

  // Wrapped labels take their height from the width of the pass before: two passes settle them.
  void layout() {
    CanvasScene::layout(*tree.root(), tree.viewport_size());
    CanvasScene::layout(*tree.root(), tree.viewport_size());
  }
  void step(int frames = 1, double delta = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) tree.step(delta);
  }
  // Steps frames of `delta` until at least `seconds` have passed.
  void run_for(double seconds, double delta = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += delta) tree.step(delta);
  }

  // Every visible button and label whose text is exactly `text`, in tree order.
  std::vector<Control*> find_all(std::string_view text) const {
    std::vector<Control*> found;
    visit(*tree.root(), [&](Node& node) {
      auto* control = dynamic_cast<Control*>(&node);
      if (!control || !control->is_visible_in_tree()) return;
      if (auto* button = dynamic_cast<Button*>(control); button && button->text() == text)
        found.push_back(button);
      if (auto* label = dynamic_cast<Label*>(control); label && label->text() == text) found.push_back(label);
    });
    return found;
  }
  // The one visible button with exactly that text; null when there is none, a failure when several.
  Button* button(std::string_view text) const { return one<Button>(text); }
  Label* label(std::string_view text) const { return one<Label>(text); }
  bool shows(std::string_view text) const { return !find_all(text).empty(); }

  // Scrolls the visible button with that text into view, then presses and releases the mouse over its
  // middle. False, with the reason, when there is no such button or something else took the press.
  ::testing::AssertionResult click(std::string_view text) {
    layout();
    Button* target = button(text);
    if (!target) return ::testing::AssertionFailure() << "no button reads \"" << text << "\"";
    scroll_into_view(*target);
    const glm::vec2 at = target->window_rect().center();
    mouse(at, true);
    const bool took = target->is_pressing();
    mouse(at, false);
    if (!took) return ::testing::AssertionFailure() << "\"" << text << "\" is covered or disabled";
    return ::testing::AssertionSuccess();
  }
  // Moves every scroll area above the control so that the control shows whole.
  void scroll_into_view(Control& control) {
    for (Node* up = control.parent(); up; up = up->parent()) {
      auto* area = dynamic_cast<Scroll*>(up);
      if (!area) continue;
      const float top = area->to_local(control.global_rect().position).y;
      const float bottom = top + control.global_rect().size.y;
      if (top < 0.0f) area->set_scroll(area->scroll() + top);
      if (bottom > area->size().y) area->set_scroll(area->scroll() + bottom - area->size().y);
      layout();
    }
  }
  void mouse(glm::vec2 window_at, bool pressed) {
    tree.handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, pressed, false, false, window_at}});
  }
  void click_at(glm::vec2 window_at) {
    mouse(window_at, true);
    mouse(window_at, false);
  }
  void touch(int finger, glm::vec2 window_at, bool pressed) {
    tree.handle_input(InputEvent{TouchEvent{finger, pressed, window_at}});
  }

  // The draw walk of the whole scene, each command with the control that drew it and where it landed.
  RecordingCanvas record() {
    layout();
    RecordingCanvas canvas;
    CanvasScene::record(*tree.root(), canvas);
    return canvas;
  }

  Tree& tree;
  // Only on the driver's own tree.
  BattlefieldProbe* field = nullptr;
  CanvasLayer* layer = nullptr;

 private:
  static void visit(Node& node, const std::function<void(Node&)>& each) {
    each(node);
    for (const auto& child : node.children()) visit(*child, each);
  }
  template <typename T>
  T* one(std::string_view text) const {
    T* found = nullptr;
    int count = 0;
    for (Control* control : find_all(text)) {
      if (auto* typed = dynamic_cast<T*>(control)) {
        found = found ? found : typed;
        ++count;
      }
    }
    EXPECT_LE(count, 1) << "several controls read \"" << text << "\"";
    return found;
  }
};

}  // namespace quarn::testing_ui
