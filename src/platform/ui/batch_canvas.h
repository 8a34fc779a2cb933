#pragma once

#include <optional>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/triangle_batch.h"

namespace quarn {

// Turns drawing calls into triangles in screen pixels: the base transform (where the control is), the
// drawing transform of the calls, the inherited modulate colour, the blend mode and the clip rectangle
// in force apply to each call.
class BatchCanvas : public Canvas {
 public:
  explicit BatchCanvas(TriangleBatch& out) : out_(out) {}

  // Also resets the drawing transform.
  void set_base_transform(const Transform2D& transform);
  void set_modulate(Color modulate) { modulate_ = modulate; }
  void set_blend(CanvasBlend blend) { blend_ = blend; }
  void set_clip(std::optional<Rect2> clip) { clip_ = clip; }
  // Window pixels per unit of the screen drawn on: glyphs are rendered at the size they show at.
  void set_screen_scale(float scale) { screen_scale_ = scale; }

  void submit(DrawCommand command) override;

 private:
  using Points = std::vector<glm::vec2>;

  void vertex(glm::vec2 local, glm::vec2 uv, Color color);
  void triangle(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc);
  void quad(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc, glm::vec2 d, Color cd);
  void begin_range(const std::shared_ptr<const CanvasTexture>& texture,
                   const std::shared_ptr<const CanvasShaderMaterial>& material = nullptr,
                   const ShaderUniforms& uniforms = {});

  void stroke(const Points& points, const std::vector<Color>& colors, float width, bool antialiased);
  void fill_fan(const Points& outline, Color color);
  void ring(const Points& inner, Color inner_color, const Points& outer, Color outer_color);
  void fill_polygon(const Points& points, const std::vector<Color>& colors);
  void disc(glm::vec2 center, float radius, Color color);
  void style_box(const StyleBox& style, const Rect2& rect);
  void textured_rect(const std::shared_ptr<const CanvasTexture>& texture, const Rect2& rect, glm::vec2 uv0,
                     glm::vec2 uv1, Color color, const std::shared_ptr<const CanvasShaderMaterial>& material = nullptr,
                     const ShaderUniforms& uniforms = {});
  void text(const DrawCommand& command);

  // Pixels of the screen per unit of the current drawing space.
  float pixel_size() const;

  TriangleBatch& out_;
  Transform2D base_;
  Transform2D local_;
  Transform2D full_;
  Color modulate_;
  CanvasBlend blend_ = CanvasBlend::mix;
  std::optional<Rect2> clip_;
  float screen_scale_ = 1.0f;
};

}  // namespace quarn
