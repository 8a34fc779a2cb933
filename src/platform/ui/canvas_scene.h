#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/triangle_batch.h"

namespace quarn {

class Node;

// The frame's 2D pass over a node tree: lays the controls out for the screen size, then draws them
// into one triangle batch, layer by layer (by order), within a layer by z index and then tree order.
class CanvasScene {
 public:
  // Places every visible control: containers place their children, other controls follow their
  // anchors within their parent (the screen for a control whose parent is not a control).
  static void layout(Node& root, glm::vec2 screen_size);
  // Draws every visible control (recording custom drawing where a redraw is pending) into `out`.
  static void draw(Node& root, TriangleBatch& out);
};

}  // namespace quarn
