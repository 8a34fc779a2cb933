/*
 * Paints a frame back to front: the 3D scene, or a plain clear when there is none, and then the
 * canvas layers over it.
 */
#include "shell/frame_painter.h"

#include <epoxy/gl.h>

#include "platform/render/camera3d.h"
#include "platform/tree.h"
#include "platform/ui/canvas_scene.h"
#include "shell/root.h"

namespace quarn {

void FramePainter::paint(Tree& tree) {
  const glm::vec2 size = tree.viewport_size();
  // A zero-sized window still yields a 1 × 1 target.
  const int width = std::max(1, static_cast<int>(size.x));
  const int height = std::max(1, static_cast<int>(size.y));
  Node* scene = tree.current_scene();
  Camera3D* camera = scene ? find_current_camera(*scene) : nullptr;
  if (scene && camera) {
    // Copied on every paint, so a change to the shared settings shows in the next frame.
    renderer_.render_scale = screen_.render_scale;
    renderer_.post_material = screen_.post_material;
    renderer_.post_visible = screen_.post_visible;
    renderer_.time = static_cast<float>(tree.time());
    renderer_.render(*scene, *camera, width, height, 0);
  } else {
    // The renderer does not run here, so the old picture must be cleared before the 2D is drawn.
    glViewport(0, 0, width, height);
    glClearColor(0.03f, 0.035f, 0.04f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  batch_.clear();
  CanvasScene::draw(*tree.root(), batch_);
  canvas_.render(batch_, width, height);
}

}  // namespace quarn
