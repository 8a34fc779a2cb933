/*
 * Packs drawing calls into DrawCommand values and hands them to submit, which the concrete canvas
 * implements. Simpler calls go through richer ones: a line becomes a two-point polyline, a
 * character a short string, and the texture calls end in draw_texture_rect_shaded. Geometry stays
 * in the caller's coordinates, and arguments are moved or copied into the command so that it can
 * outlive the call.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "core/utf8.h"

namespace quarn {

void Canvas::draw_rect(const Rect2& rect, Color color, bool filled, float width) {
  DrawCommand c;
  c.kind = DrawKind::rect;
  c.rect = rect;
  c.colors = {color};
  c.filled = filled;
  c.width = width;
  submit(std::move(c));
}

void Canvas::draw_style_box(const StyleBox& style, const Rect2& rect) {
  DrawCommand c;
  c.kind = DrawKind::style_box;
  c.rect = rect;
  c.style = style;
  submit(std::move(c));
}

void Canvas::draw_line(glm::vec2 from, glm::vec2 to, Color color, float width, bool antialiased) {
  draw_polyline({from, to}, color, width, antialiased);
}

void Canvas::draw_polyline(std::vector<glm::vec2> points, Color color, float width, bool antialiased) {
  draw_polyline_colors(std::move(points), {color}, width, antialiased);
}

void Canvas::draw_polyline_colors(std::vector<glm::vec2> points, std::vector<Color> colors, float width,
                                  bool antialiased) {
  DrawCommand c;
  c.kind = DrawKind::polyline;
  c.points = std::move(points);
  c.colors = std::move(colors);
  c.width = width;
  c.antialiased = antialiased;
  submit(std::move(c));
}

void Canvas::draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, int point_count,
                      Color color, float width, bool antialiased) {
  DrawCommand c;
  c.kind = DrawKind::arc;
  // At least two points, or the division by point_count - 1 below would be by zero.
  point_count = std::max(point_count, 2);
  c.points.reserve(static_cast<std::size_t>(point_count));
  for (int i = 0; i < point_count; ++i) {
    // Dividing by point_count - 1 puts the last point on end_angle: from 0 to pi, 3 points fall at
    // 0, pi/2 and pi. A full turn therefore repeats its first point at the end, which closes the
    // line.
    const float a =
        start_angle + (end_angle - start_angle) * static_cast<float>(i) / static_cast<float>(point_count - 1);
    c.points.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * radius);
  }
  c.colors = {color};
  c.radius = radius;
  c.width = width;
  c.antialiased = antialiased;
  submit(std::move(c));
}

void Canvas::draw_circle(glm::vec2 center, float radius, Color color) {
  DrawCommand c;
  c.kind = DrawKind::circle;
  c.points = {center};
  c.radius = radius;
  c.colors = {color};
  submit(std::move(c));
}

void Canvas::draw_polygon(std::vector<glm::vec2> points, std::vector<Color> colors) {
  DrawCommand c;
  c.kind = DrawKind::polygon;
  c.points = std::move(points);
  c.colors = std::move(colors);
  submit(std::move(c));
}

void Canvas::draw_texture_rect(std::shared_ptr<const CanvasTexture> texture, const Rect2& rect,
                               Color modulate) {
  draw_texture_rect_region(std::move(texture), rect, Rect2{}, modulate);
}

void Canvas::draw_texture_rect_region(std::shared_ptr<const CanvasTexture> texture, const Rect2& rect,
                                      const Rect2& source, Color modulate) {
  draw_texture_rect_shaded(std::move(texture), rect, source, modulate, nullptr);
}

void Canvas::draw_texture_rect_shaded(std::shared_ptr<const CanvasTexture> texture, const Rect2& rect,
                                      const Rect2& source, Color modulate,
                                      std::shared_ptr<const CanvasShaderMaterial> material) {
  // A null texture drops the call here, for the two simpler texture calls as well.
  if (!texture) return;
  DrawCommand c;
  c.kind = DrawKind::texture_rect;
  c.rect = rect;
  c.source = source;
  c.texture = std::move(texture);
  c.colors = {modulate};
  // Must come before the move on the next line, which leaves material null. The command then holds
  // both the uniform values and a shared reference to the material.
  if (material) c.uniforms = material->params();
  c.material = std::move(material);
  submit(std::move(c));
}

void Canvas::draw_gradient_rect(const Rect2& rect, Color top, Color bottom) {
  DrawCommand c;
  c.kind = DrawKind::gradient_rect;
  c.rect = rect;
  c.colors = {top, bottom};
  submit(std::move(c));
}

void Canvas::draw_string(std::shared_ptr<const Font> font, glm::vec2 baseline, std::string_view text,
                         int size, Color color, HAlign align, float box_width) {
  // Nothing is submitted for a null font or empty text, so a text command built here has a font
  // and something to draw.
  if (!font || text.empty()) return;
  DrawCommand c;
  c.kind = DrawKind::text;
  c.points = {baseline};
  // The view need only be valid during the call, so a command that is kept needs its own copy.
  c.text = std::string(text);
  c.font = std::move(font);
  c.font_size = size;
  c.colors = {color};
  c.align = align;
  c.box_width = box_width;
  submit(std::move(c));
}

void Canvas::draw_char(std::shared_ptr<const Font> font, glm::vec2 baseline, char32_t code_point, int size,
                       Color color) {
  draw_string(std::move(font), baseline, utf8_encode(code_point), size, color);
}

void Canvas::set_transform(const Transform2D& transform) {
  // Goes through submit like a drawing call, which keeps its place in the sequence: commands
  // submitted earlier are unaffected.
  DrawCommand c;
  c.kind = DrawKind::transform;
  c.transform = transform;
  submit(std::move(c));
}

}  // namespace quarn
