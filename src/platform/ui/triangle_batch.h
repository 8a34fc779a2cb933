#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/color.h"
#include "platform/ui/rect2.h"

namespace quarn {

class CanvasTexture;

struct Vertex2D {
  glm::vec2 position;
  glm::vec2 uv;
  Color color;
};

// Consecutive triangles that share a texture (none: plain colour), a blend mode and a clip rectangle
// (in screen pixels).
struct DrawRange {
  std::size_t first = 0;
  std::size_t count = 0;
  const CanvasTexture* texture = nullptr;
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

  void clear() {
    vertices.clear();
    ranges.clear();
    textures.clear();
  }
  std::size_t triangle_count() const { return vertices.size() / 3; }
};

}  // namespace quarn
