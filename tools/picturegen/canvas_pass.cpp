/*
 * Collects the painter's shapes in a triangle batch, then renders that batch to the context's
 * screen and reads the pixels back.
 */
#include "canvas_pass.h"

#include "platform/gl_context.h"
#include "platform/ui/batch_canvas.h"

namespace quarn::pictures {

RgbaImage CanvasPass::draw(const std::function<void(Canvas&)>& paint) {
  TriangleBatch batch;
  BatchCanvas canvas(batch);
  paint(canvas);
  context_.bind_screen();
  // Opaque black covers whatever an earlier draw left.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_.render(batch, context_.width(), context_.height());
  context_.present();
  RgbaImage image(context_.width(), context_.height());
  image.bytes() = context_.read_pixels();
  return image;
}

}  // namespace quarn::pictures
