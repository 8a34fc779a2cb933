#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/canvas_shader.h"
#include "platform/ui/color.h"
#include "platform/ui/rect2.h"
#include "platform/ui/style_box.h"
#include "platform/ui/transform2d.h"

namespace quarn {

class Font;
class CanvasTexture;

enum class HAlign { left, center, right };
enum class CanvasBlend { mix, add };

enum class DrawKind {
  rect,           // rect, colors[0], filled, width
  style_box,      // rect, style
  polyline,       // points, colors (one or one per point), width, antialiased
  arc,            // points along the arc, as polyline; radius
  circle,         // points[0] the centre, radius, colors[0]
  polygon,        // points, colors (one or one per point)
  texture_rect,   // rect, source (texture pixels; empty size = whole), texture, colors[0] modulate,
                  // material and its uniforms as they were at the call (none: plain)
  gradient_rect,  // rect, colors[0] top, colors[1] bottom
  text,           // points[0] pen on the baseline, text, font, font_size, colors[0], align, box_width
  transform,      // transform: replaces the drawing transform of the calls that follow
};

// One drawing call with its arguments, as the canvas receives it.
struct DrawCommand {
  DrawKind kind = DrawKind::rect;
  std::vector<glm::vec2> points;
  std::vector<Color> colors;
  Rect2 rect;
  Rect2 source;
  StyleBox style;
  float width = 1.0f;
  float radius = 0.0f;
  bool filled = true;
  bool antialiased = false;
  std::string text;
  std::shared_ptr<const Font> font;
  int font_size = 16;
  HAlign align = HAlign::left;
  float box_width = -1.0f;
  std::shared_ptr<const CanvasTexture> texture;
  std::shared_ptr<const CanvasShaderMaterial> material;
  ShaderUniforms uniforms;
  Transform2D transform;
};

// The 2D drawing interface of controls' draw() and of the screens' custom drawing. Coordinates are the
// control's own pixels; `set_transform` adds a transform (shear included) for the calls after it.
// Every call becomes one DrawCommand handed to `submit`: the batch canvas turns it into triangles, the
// recording canvas keeps it.
class Canvas {
 public:
  virtual ~Canvas() = default;

  void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = 1.0f);
  void draw_style_box(const StyleBox& style, const Rect2& rect);
  void draw_line(glm::vec2 from, glm::vec2 to, Color color, float width = 1.0f, bool antialiased = false);
  void draw_polyline(std::vector<glm::vec2> points, Color color, float width = 1.0f,
                     bool antialiased = false);
  // One colour per point (or a single colour for all).
  void draw_polyline_colors(std::vector<glm::vec2> points, std::vector<Color> colors, float width = 1.0f,
                            bool antialiased = false);
  // `point_count` points from `start_angle` to `end_angle` (radians, clockwise on screen).
  void draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, int point_count,
                Color color, float width = 1.0f, bool antialiased = false);
  void draw_circle(glm::vec2 center, float radius, Color color);
  void draw_polygon(std::vector<glm::vec2> points, std::vector<Color> colors);
  void draw_texture_rect(std::shared_ptr<const CanvasTexture> texture, const Rect2& rect,
                         Color modulate = {});
  void draw_texture_rect_region(std::shared_ptr<const CanvasTexture> texture, const Rect2& rect,
                                const Rect2& source, Color modulate = {});
  // The image through a 2D shader, with the material's uniform values of this moment.
  void draw_texture_rect_shaded(std::shared_ptr<const CanvasTexture> texture, const Rect2& rect,
                                const Rect2& source, Color modulate,
                                std::shared_ptr<const CanvasShaderMaterial> material);
  void draw_gradient_rect(const Rect2& rect, Color top, Color bottom);
  // Text from the pen position on the baseline. With `box_width` > 0 the alignment is within
  // [x, x + box_width]; otherwise centre and right alignment are about x.
  void draw_string(std::shared_ptr<const Font> font, glm::vec2 baseline, std::string_view text, int size,
                   Color color, HAlign align = HAlign::left, float box_width = -1.0f);
  void draw_char(std::shared_ptr<const Font> font, glm::vec2 baseline, char32_t code_point, int size,
                 Color color);
  void set_transform(const Transform2D& transform);

  virtual void submit(DrawCommand command) = 0;
};

}  // namespace quarn
