/*
 * Drives the online overlay the way a player would, with synthetic mouse, key and text events,
 * while its clients talk to the test server. A test takes a client from the base fixture, wraps it
 * with overlay(), then alternates click() or type_into() with stepping until the reply shows in a
 * label, a field or the server's log. The input helpers lay the tree out again before they look
 * for a control, because its rectangle decides where the event lands.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hud/hud_palette.h"
#include "net_fixture.h"
#include "online/online_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/scroll.h"
#include "support/ui_driver.h"

namespace quarn::testing_online {

// Overlays of clients of the protocol test server on one 1280 x 720 UI layer of a tree without a
// window. Presses and typing go through Tree::handle_input to the overlay brought to the front;
// controls are found by their text inside one overlay.
class OnlineUiTest : public NetTest {
 protected:
  // layer_ is taken before the scene moves into the tree. From then on the tree owns the layer and
  // the pointer is only borrowed.
  OnlineUiTest() {
    tree_->set_viewport_size({1280.0f, 720.0f});
    tree_->set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), t.viewport_size()); });
    auto scene = std::make_unique<Node>("Scene");
    layer_ = scene->add_child(std::make_unique<CanvasLayer>(1, "UiLayer"));
    layer_->set_reference_height(CanvasLayer::kReferenceHeight);
    tree_->set_scene(std::move(scene));
  }

  // The layer owns the new overlay; the caller gets a reference. A match that starts is recorded
  // in handed_ instead of being run, so a test can inspect it or play it itself.
  OnlineUi& overlay(Net& net) {
    auto* ui = layer_->add_child(std::make_unique<OnlineUi>());
    ui->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
    ui->set_net(net);
    ui->start_online_match = [this](const Json& m) { handed_.push_back(m); };
    layout();
    return *ui;
  }

  // Two passes, so that the second works from the rectangles the first one left.
  void layout() {
    CanvasScene::layout(*tree_->root(), tree_->viewport_size());
    CanvasScene::layout(*tree_->root(), tree_->viewport_size());
  }

  // Walks depth first with parents before children, so results come in tree order, and that is the
  // order `nth` counts in click().
  template <typename T>
  static std::vector<T*> all_of(Node& root, const std::function<bool(T&)>& wanted) {
    std::vector<T*> found;
    const std::function<void(Node&)> visit = [&](Node& node) {
      auto* typed = dynamic_cast<T*>(&node);
      auto* control = dynamic_cast<Control*>(&node);
      // Controls queued for deletion may still hang in the tree; counting them could make a
      // rebuilt overlay show a text twice.
      if (typed && control && control->is_visible_in_tree() && !node.is_queued_for_deletion() && wanted(*typed)) {
        found.push_back(typed);
      }
      for (const auto& child : node.children()) visit(*child);
    };
    visit(root);
    return found;
  }
  static std::vector<Button*> buttons(OnlineUi& ui, std::string_view text) {
    return all_of<Button>(ui, [&](Button& b) { return b.text() == text; });
  }
  static std::vector<Label*> labels(OnlineUi& ui, std::string_view text) {
    return all_of<Label>(ui, [&](Label& l) { return l.text() == text; });
  }
  static bool shows(OnlineUi& ui, std::string_view text) { return !labels(ui, text).empty() || !buttons(ui, text).empty(); }
  // Null when no visible field has the placeholder, the first in tree order when several do.
  static LineEdit* field(OnlineUi& ui, std::string_view placeholder) {
    const auto found = all_of<LineEdit>(ui, [&](LineEdit& e) { return e.placeholder() == placeholder; });
    return found.empty() ? nullptr : found.front();
  }

  void press_at(Control& control) {
    control.move_to_front();
    layout();
    testing_ui::UiDriver(*tree_).scroll_into_view(control);
    // Read last, because raising, layout and scrolling can each move the control. Press and
    // release then share one point.
    const glm::vec2 at = control.window_rect().center();
    tree_->handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, true, false, false, at}});
    tree_->handle_input(InputEvent{MouseButtonEvent{MouseButton::Left, false, false, false, at}});
    layout();
  }
  // Presses the `nth` visible button with the text in that overlay.
  ::testing::AssertionResult click(OnlineUi& ui, std::string_view text, std::size_t nth = 0) {
    ui.move_to_front();
    layout();
    const auto found = buttons(ui, text);
    if (found.size() <= nth) return ::testing::AssertionFailure() << "no button reads \"" << text << "\"";
    Button& target = *found[nth];
    bool pressed = false;
    target.pressed.connect([&pressed] { pressed = true; });
    press_at(target);
    // buttons() does not filter out disabled ones, so a disabled button is found by its text and
    // fails here.
    if (!pressed) return ::testing::AssertionFailure() << "\"" << text << "\" took no press";
    return ::testing::AssertionSuccess();
  }
  // Clicks the field with that placeholder and types the text into it.
  ::testing::AssertionResult type_into(OnlineUi& ui, std::string_view placeholder, const std::string& text) {
    ui.move_to_front();
    layout();
    LineEdit* edit = field(ui, placeholder);
    if (!edit) return ::testing::AssertionFailure() << "no field shows \"" << placeholder << "\"";
    press_at(*edit);
    if (!edit->has_focus()) return ::testing::AssertionFailure() << "\"" << placeholder << "\" took no focus";
    // With everything selected, the typed text replaces what the field held.
    edit->select_all();
    tree_->handle_input(InputEvent{TextInputEvent{text}});
    return ::testing::AssertionSuccess();
  }
  // Goes to whatever has the focus, so call it after type_into().
  void press_enter() {
    tree_->handle_input(InputEvent{KeyEvent{SDLK_RETURN, true, false, 0}});
    tree_->handle_input(InputEvent{KeyEvent{SDLK_RETURN, false, false, 0}});
  }

  // Socket messages this account sent, of the type.
  std::vector<Json> sent_by(const std::string& username, const std::string& type) const {
    // Reads what the server has logged, in log order, so a test has to step until a fresh message
    // arrives. Bodies that do not parse are skipped.
    std::vector<Json> found;
    for (const LoggedRequest& r : log_of(LoggedRequest::Kind::SocketMessage)) {
      const auto message = parse_json(r.body);
      if (r.username == username && message && json_string_or(*message, "t", "") == type) found.push_back(*message);
    }
    return found;
  }

  CanvasLayer* layer_ = nullptr;
  // Shared by all overlays of the test, in order of arrival.
  std::vector<Json> handed_;
};

}  // namespace quarn::testing_online
