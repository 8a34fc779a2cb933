#pragma once

#include "platform/node.h"

namespace quarn {

// Starts a 2D layer: its subtree draws above the 3D view and above every layer of a lower order, and
// takes pointer input before them. Controls outside any layer are on layer 0.
class CanvasLayer : public Node {
 public:
  explicit CanvasLayer(int order = 1, std::string name = {}) : Node(std::move(name)), order_(order) {}

  void set_order(int order) { order_ = order; }
  int order() const { return order_; }
  std::optional<int> layer_order() const override { return order_; }

 private:
  int order_;
};

}  // namespace quarn
