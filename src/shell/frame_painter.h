#pragma once

#include "platform/render/renderer.h"
#include "platform/ui/gl_canvas_renderer.h"
#include "platform/ui/triangle_batch.h"

namespace quarn {

class Tree;
struct ScreenSettings;

// Draws a frame of the game: the scene's 3D from its current camera at the render scale with the post
// pass, then the 2D layers at the window's resolution. Needs a current GL context for its whole life.
class FramePainter {
 public:
  explicit FramePainter(ScreenSettings& screen) : screen_(screen) {}

  void paint(Tree& tree);
  const RenderStats& stats() const { return renderer_.stats(); }

 private:
  ScreenSettings& screen_;
  Renderer renderer_;
  GlCanvasRenderer canvas_;
  TriangleBatch batch_;
};

}  // namespace quarn
