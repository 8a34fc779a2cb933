#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/triangle_batch.h"

namespace quarn {

class Node;
class RecordingCanvas;

// The frame's 2D pass over a node tree: lays the controls out for the window size, then draws them
// into one triangle batch, layer by layer (by order), within a layer by z index and then tree order.
// A scaled canvas layer lays its controls out on its own screen and draws them scaled to the window.
class CanvasScene {
 public:
  // Places every visible control: containers place their children, other controls follow their
  // anchors within their parent (the screen for a control whose parent is not a control).
  static void layout(Node& root, glm::vec2 window_size);
  // Draws every visible control (recording custom drawing where a redraw is pending) into `out`, as
  // the last layout placed them.
  static void draw(Node& root, TriangleBatch& out);
  // The same walk into a recording: each call keeps the control that drew it and where it lands.
  static void record(Node& root, RecordingCanvas& out);
};

}  // namespace quarn
