#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_shader.h"
#include "platform/ui/color.h"
#include "platform/ui/rect2.h"

namespace quarn {

class CanvasTexture;

struct Vertex2D {
  glm::vec2 position;
  glm::vec2 uv;
  Color color;
};

// Consecutive triangles that share a texture (none: plain colour), a shader material with its uniform
// values (none: the plain 2D shader), a blend mode and a clip rectangle (in screen pixels).
struct DrawRange {
  std::size_t first = 0;
  std::size_t count = 0;
  const CanvasTexture* texture = nullptr;
  const CanvasShaderMaterial* material = nullptr;
  ShaderUniforms uniforms;
  CanvasBlend blend = CanvasBlend::mix;
  bool clipped = false;
  Rect2 clip;
};

// One frame's 2D geometry in screen pixels: triangle lists grouped into draw ranges.
struct TriangleBatch {
  std::vector<Vertex2D> vertices;
  std::vector<DrawRange> ranges;
  // Holds the textures of this frame alive until it is drawn.
  std::vector<std::shared_ptr<const CanvasTexture>> textures;
  std::vector<std::shared_ptr<const CanvasShaderMaterial>> materials;

  void clear() {
    vertices.clear();
    ranges.clear();
    textures.clear();
    materials.clear();
  }
  std::size_t triangle_count() const { return vertices.size() / 3; }
};

}  // namespace quarn
