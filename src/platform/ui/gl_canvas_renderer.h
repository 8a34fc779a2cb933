#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/triangle_batch.h"

namespace quarn {

class CanvasTexture;

// Draws a frame's 2D triangle batch with OpenGL 3.3 onto the bound framebuffer, in screen pixels (y
// down). Textures are uploaded on first use and again when their pixels change; a shader material is
// compiled on its first use; textures and materials no longer alive are released. Needs a current
// context for its whole life.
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
  struct Compiled {
    unsigned program = 0;  // 0: the source did not compile; drawn with the plain program
    int screen_uniform = -1;
    std::map<std::string, int, std::less<>> uniforms;
    std::weak_ptr<const CanvasShaderMaterial> material;
  };
  unsigned texture_for(const std::shared_ptr<const CanvasTexture>& texture);
  Compiled& program_for(const std::shared_ptr<const CanvasShaderMaterial>& material);
  // Binds a range's program and sets its uniforms.
  void use_program(const DrawRange& range, float screen_width, float screen_height);

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned white_ = 0;
  int screen_uniform_ = -1;
  std::unordered_map<const CanvasTexture*, Uploaded> uploaded_;
  std::unordered_map<const CanvasShaderMaterial*, Compiled> compiled_;
};

}  // namespace quarn
