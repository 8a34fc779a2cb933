#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/ui/triangle_batch.h"

namespace quarn {

class CanvasTexture;

// Draws a frame's 2D triangle batch with OpenGL 3.3 onto the bound framebuffer, in screen pixels (y
// down). Textures are uploaded on first use and again when their pixels change; textures no longer
// alive are released. Needs a current context for its whole life.
class GlCanvasRenderer {
 public:
  GlCanvasRenderer();
  ~GlCanvasRenderer();
  GlCanvasRenderer(const GlCanvasRenderer&) = delete;
  GlCanvasRenderer& operator=(const GlCanvasRenderer&) = delete;

  bool ok() const { return program_ != 0; }
  void render(const TriangleBatch& batch, int screen_width, int screen_height);

 private:
  struct Uploaded {
    unsigned id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const CanvasTexture> texture;
  };
  unsigned texture_for(const std::shared_ptr<const CanvasTexture>& texture);

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned white_ = 0;
  int screen_uniform_ = -1;
  std::unordered_map<const CanvasTexture*, Uploaded> uploaded_;
};

}  // namespace quarn
