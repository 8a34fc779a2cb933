#pragma once

#include <functional>

#include "platform/render/rgba_image.h"
#include "platform/ui/gl_canvas_renderer.h"

namespace quarn {

class Canvas;
class GlContext;

namespace pictures {

// 2D drawing onto the offscreen screen of a context, over black, read back as a picture of the
// screen's size: how the artworks get their overlays and the contact sheet its layout.
class CanvasPass {
 public:
  explicit CanvasPass(GlContext& context) : context_(context) {}

  bool ok() const { return renderer_.ok(); }
  RgbaImage draw(const std::function<void(Canvas&)>& paint);

 private:
  GlContext& context_;
  GlCanvasRenderer renderer_;
};

}  // namespace pictures
}  // namespace quarn
