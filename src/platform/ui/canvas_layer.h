#pragma once

#include <glm/vec2.hpp>

#include "platform/node.h"
#include "platform/ui/transform2d.h"

namespace quarn {

// Starts a 2D layer: its subtree draws above the 3D view and above every layer of a lower order, and
// takes pointer input before them. Controls outside any layer are on layer 0.
//
// A layer with a reference height h is a screen of its own: its controls are laid out on a screen h
// units tall and as wide as the window's shape gives, and what they draw is scaled to the window by
// s = window height / h (a window height below 1 pixel counts as 1). Pointer events reach them in those
// units. Without one (the default) the layer only orders drawing and input, and its controls work in
// the units of what holds it: window pixels for a layer in the scene.
class CanvasLayer : public Node {
 public:
  // The game's screens: 1280 x 720 at the 16:9 shape, scaled by the window's height.
  static constexpr float kReferenceHeight = 720.0f;

  explicit CanvasLayer(int order = 1, std::string name = {}) : Node(std::move(name)), order_(order) {}

  void set_order(int order) { order_ = order; }
  int order() const { return order_; }
  std::optional<int> layer_order() const override { return order_; }

  // 0 (or less) turns the scale off.
  void set_reference_height(float height) { reference_height_ = height; }
  float reference_height() const { return reference_height_; }
  bool is_scaled() const { return reference_height_ > 0.0f; }

  // The window size of the last layout pass, which the scale follows.
  void set_window_size(glm::vec2 size) { window_size_ = size; }
  glm::vec2 window_size() const { return window_size_; }
  // Window pixels per unit of the layer's screen (1 without a reference height).
  float screen_scale() const;
  // The screen the layer's controls see, in its units.
  glm::vec2 screen_size() const;
  Transform2D screen_to_window() const { return Transform2D::scaling(glm::vec2(screen_scale())); }
  // A window point, or a motion in window pixels, in the layer's units.
  glm::vec2 to_screen(glm::vec2 window) const { return window / screen_scale(); }

  // The scaled layer that `node` is, else nothing.
  static const CanvasLayer* as_scaled(const Node& node);
  // The screen whose units `node`'s points are in: the nearest scaled layer at or above it, or nothing
  // for window pixels.
  static const CanvasLayer* screen_of(const Node& node);

 private:
  int order_;
  float reference_height_ = 0.0f;
  glm::vec2 window_size_{0.0f};
};

}  // namespace quarn
