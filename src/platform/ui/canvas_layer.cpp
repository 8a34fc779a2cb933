/*
 * Finds the scaled layer a node belongs to, and derives that layer's scale and screen size from
 * the window size stored at layout.
 */
#include "platform/ui/canvas_layer.h"

#include <algorithm>

namespace quarn {

float CanvasLayer::screen_scale() const {
  if (!is_scaled()) return 1.0f;
  // A minimised window reports height 0.
  return std::max(window_size_.y, 1.0f) / reference_height_;
}

glm::vec2 CanvasLayer::screen_size() const {
  if (!is_scaled()) return window_size_;
  // A 1920 x 1080 window with reference height 720 has scale 1.5 and gives 1280 x 720.
  return {window_size_.x / screen_scale(), reference_height_};
}

const CanvasLayer* CanvasLayer::as_scaled(const Node& node) {
  if (!node.layer_order()) return nullptr;
  const auto* layer = dynamic_cast<const CanvasLayer*>(&node);
  return layer && layer->is_scaled() ? layer : nullptr;
}

const CanvasLayer* CanvasLayer::screen_of(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (const CanvasLayer* layer = as_scaled(*n)) return layer;
  }
  return nullptr;
}

}  // namespace quarn
