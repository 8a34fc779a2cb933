/*
 * Turns draw commands into one flat list of coloured, textured triangles, cut into ranges that
 * share a texture, shader, blend mode and clip. submit() keeps the transform up to date and sends
 * the other commands to shape builders, which end in vertex(), where points are transformed and
 * tinted. begin_range() has to run before the first vertex of a shape, because vertex() counts
 * into the last range. Smooth edges come from geometry: a rim about one pixel wide whose outer
 * points are fully transparent.
 */
#include "platform/ui/batch_canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "platform/text/font.h"
#include "platform/text/glyph_atlas.h"
#include "platform/ui/canvas_texture.h"

namespace quarn {

namespace {

constexpr int kCornerSegments = 8;

glm::vec2 perp(glm::vec2 v) {
  return {-v.y, v.x};
}

// Keeps the colour channels, so a fading rim changes in alpha alone and does not darken on the way
// out.
Color transparent(Color c) {
  return c.with_alpha(0.0f);
}

// An index past the end falls back to the first colour, so a one-entry list paints a whole shape;
// an empty list gives a default Color.
Color color_at(const std::vector<Color>& colors, std::size_t i) {
  if (colors.empty()) return {};
  return i < colors.size() ? colors[i] : colors.front();
}

// The outline of a rounded rectangle, clockwise on screen from the top-left corner, always with the
// same number of points so that outlines of different sizes pair up point by point.
std::vector<glm::vec2> rounded_outline(const Rect2& rect, float radius) {
  // Capped at half the shorter side: a 100 by 40 box asked for 30 gets 20. The size must not be
  // negative, as std::clamp needs ordered bounds.
  radius = std::clamp(radius, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
  const glm::vec2 lo = rect.position;
  const glm::vec2 hi = rect.end();
  const glm::vec2 centers[4] = {{lo.x + radius, lo.y + radius},
                                {hi.x - radius, lo.y + radius},
                                {hi.x - radius, hi.y - radius},
                                {lo.x + radius, hi.y - radius}};
  std::vector<glm::vec2> out;
  out.reserve(std::size_t{4} * (kCornerSegments + 1));
  for (int corner = 0; corner < 4; ++corner) {
    // Angles are measured with y down: the first corner sweeps from pi (left) to 1.5 pi (up), and
    // each next corner starts a quarter turn later.
    const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(corner));
    for (int s = 0; s <= kCornerSegments; ++s) {
      const float a = start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(s) / kCornerSegments;
      out.push_back(centers[corner] + glm::vec2(std::cos(a), std::sin(a)) * radius);
    }
  }
  return out;
}

float cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

bool inside_triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const float d1 = cross(b - a, p - a);
  const float d2 = cross(c - b, p - b);
  const float d3 = cross(a - c, p - c);
  // Mixed signs mean outside. Either winding works, and a point on an edge counts as inside.
  const bool has_neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool has_pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(has_neg && has_pos);
}

}  // namespace

void BatchCanvas::set_base_transform(const Transform2D& transform) {
  base_ = transform;
  local_ = {};
  full_ = base_;
}

// One output pixel measured in local units: 0.5 at scale 2. A scale near zero gives 1 instead of a
// huge or infinite size.
float BatchCanvas::pixel_size() const {
  const float scale = full_.average_scale();
  return scale > 1e-6f ? 1.0f / scale : 1.0f;
}

// Opens a range for the given state or goes on with the last one. The material and texture lists
// hold shared pointers, each listed once, so that the raw pointers in the ranges stay valid as
// long as the lists do.
void BatchCanvas::begin_range(const std::shared_ptr<const CanvasTexture>& texture,
                              const std::shared_ptr<const CanvasShaderMaterial>& material,
                              const ShaderUniforms& uniforms) {
  if (material && std::find(out_.materials.begin(), out_.materials.end(), material) == out_.materials.end()) {
    out_.materials.push_back(material);
  }
  if (texture && (out_.textures.empty() || out_.textures.back() != texture)) {
    if (std::find(out_.textures.begin(), out_.textures.end(), texture) == out_.textures.end()) {
      out_.textures.push_back(texture);
    }
  }
  if (!out_.ranges.empty()) {
    const DrawRange& last = out_.ranges.back();
    const bool same_clip = last.clipped == clip_.has_value() && (!clip_ || last.clip == *clip_);
    const bool same_shader = last.material == material.get() && last.uniforms == uniforms;
    if (last.texture == texture.get() && same_shader && last.blend == blend_ && same_clip) return;
    // A range that got no vertices is dropped, so a state change without drawing leaves nothing
    // behind.
    if (last.count == 0) out_.ranges.pop_back();
  }
  DrawRange range;
  range.first = out_.vertices.size();
  range.texture = texture.get();
  range.material = material.get();
  range.uniforms = uniforms;
  range.blend = blend_;
  range.clipped = clip_.has_value();
  if (clip_) range.clip = *clip_;
  out_.ranges.push_back(range);
}

// Needs an open range. Points are transformed here, so a change of transform does not split a
// batch.
void BatchCanvas::vertex(glm::vec2 local, glm::vec2 uv, Color color) {
  out_.vertices.push_back({full_.apply(local), uv, color * modulate_});
  ++out_.ranges.back().count;
}

void BatchCanvas::triangle(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc) {
  vertex(a, {}, ca);
  vertex(b, {}, cb);
  vertex(c, {}, cc);
}

void BatchCanvas::quad(glm::vec2 a, Color ca, glm::vec2 b, Color cb, glm::vec2 c, Color cc, glm::vec2 d,
                       Color cd) {
  triangle(a, ca, b, cb, c, cc);
  triangle(a, ca, c, cc, d, cd);
}

void BatchCanvas::submit(DrawCommand c) {
  if (c.kind == DrawKind::transform) {
    // Replaces the previous command's transform rather than adding to it.
    local_ = c.transform;
    full_ = base_ * local_;
    return;
  }
  if (c.kind == DrawKind::texture_rect) {
    const glm::vec2 size(static_cast<float>(c.texture->width()), static_cast<float>(c.texture->height()));
    glm::vec2 uv0(0.0f);
    glm::vec2 uv1(1.0f);
    // An empty source means the whole texture. Otherwise texels become fractions: in a 256 wide
    // texture, x 64 with width 32 gives u from 0.25 to 0.375.
    if (c.source.size.x > 0.0f && c.source.size.y > 0.0f) {
      uv0 = c.source.position / size;
      uv1 = c.source.end() / size;
    }
    textured_rect(c.texture, c.rect, uv0, uv1, color_at(c.colors, 0), c.material, c.uniforms);
    return;
  }
  if (c.kind == DrawKind::text) {
    text(c);
    return;
  }
  begin_range(nullptr);
  switch (c.kind) {
    case DrawKind::rect:
      if (c.filled) {
        const Color col = color_at(c.colors, 0);
        const glm::vec2 lo = c.rect.position;
        const glm::vec2 hi = c.rect.end();
        quad(lo, col, {hi.x, lo.y}, col, hi, col, {lo.x, hi.y}, col);
      } else {
        const glm::vec2 lo = c.rect.position;
        const glm::vec2 hi = c.rect.end();
        stroke({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo}, c.colors, c.width, false);
      }
      break;
    case DrawKind::style_box:
      style_box(c.style, c.rect);
      break;
    case DrawKind::polyline:
    case DrawKind::arc:
      stroke(c.points, c.colors, c.width, c.antialiased);
      break;
    case DrawKind::circle:
      disc(c.points.front(), c.radius, color_at(c.colors, 0));
      break;
    case DrawKind::polygon:
      fill_polygon(c.points, c.colors);
      break;
    case DrawKind::gradient_rect: {
      const Color top = color_at(c.colors, 0);
      const Color bottom = color_at(c.colors, 1);
      const glm::vec2 lo = c.rect.position;
      const glm::vec2 hi = c.rect.end();
      quad(lo, top, {hi.x, lo.y}, top, hi, bottom, {lo.x, hi.y}, bottom);
      break;
    }
    default:
      break;
  }
}

// Draws a line as one quad per segment, with shared miter offsets at the joints so that neighbours
// meet without a gap; antialiased lines get a fading rim on both sides.
void BatchCanvas::stroke(const Points& points, const std::vector<Color>& colors, float width,
                         bool antialiased) {
  // Drop repeated points; their colours go with them.
  Points pts;
  std::vector<Color> cols;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A zero-length segment has no direction, and normalize() would yield NaN for it.
    if (!pts.empty() && glm::distance(pts.back(), points[i]) < 1e-4f) continue;
    pts.push_back(points[i]);
    cols.push_back(color_at(colors, i));
  }
  bool closed = false;
  // A last point equal to the first closes the line; it is dropped because the wrap-around index
  // reaches the first point again.
  if (pts.size() >= 3 && glm::distance(pts.front(), pts.back()) < 1e-4f) {
    pts.pop_back();
    cols.pop_back();
    closed = true;
  }
  const std::size_t n = pts.size();
  if (n < 2 || width <= 0.0f) return;

  const float px = pixel_size();
  float alpha_scale = 1.0f;
  // A line thinner than a pixel is drawn one pixel wide but fainter: 0.25 wide at scale 1 becomes
  // 1 wide at a quarter of the alpha.
  if (width < px) {
    alpha_scale = width / px;
    width = px;
  }
  const float half = width * 0.5f;
  // Width 4 with a pixel size of 1 gives a solid half width of 1.5 and a rim out to 2.5, so the
  // fade is centred on the true edge at 2. Without antialiasing both are 2 and there is no rim.
  const float core = antialiased ? std::max(half - 0.5f * px, 0.0f) : half;
  const float outer = antialiased ? half + 0.5f * px : half;
  for (Color& col : cols) col.a *= alpha_scale;

  const std::size_t segments = closed ? n : n - 1;
  std::vector<glm::vec2> normals(segments);
  for (std::size_t s = 0; s < segments; ++s) normals[s] = perp(glm::normalize(pts[(s + 1) % n] - pts[s]));
  std::vector<glm::vec2> miters(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!closed && i == 0) {
      miters[i] = normals.front();
    } else if (!closed && i == n - 1) {
      miters[i] = normals.back();
    } else {
      const glm::vec2 a = normals[(i + segments - 1) % segments];
      const glm::vec2 b = normals[i % segments];
      const glm::vec2 sum = a + b;
      const float len = glm::length(sum);
      // Where the line doubles back the two normals cancel out, so the incoming one is used.
      const glm::vec2 m = len > 1e-6f ? sum / len : a;
      // Lengthens the offset to keep the width constant: at a right-angle turn the dot product is
      // 0.707 and the factor 1.414. The floor of 0.25 stops sharp corners from reaching beyond 4
      // times the half width.
      miters[i] = m / std::max(glm::dot(m, a), 0.25f);
    }
  }
  for (std::size_t s = 0; s < segments; ++s) {
    const std::size_t i = s;
    const std::size_t j = (s + 1) % n;
    const glm::vec2 p = pts[i];
    const glm::vec2 q = pts[j];
    const Color cp = cols[i];
    const Color cq = cols[j];
    if (core > 0.0f) {
      quad(p + miters[i] * core, cp, q + miters[j] * core, cq, q - miters[j] * core, cq, p - miters[i] * core,
           cp);
    }
    if (outer > core) {
      quad(p + miters[i] * core, cp, p + miters[i] * outer, transparent(cp), q + miters[j] * outer,
           transparent(cq), q + miters[j] * core, cq);
      quad(p - miters[i] * core, cp, q - miters[j] * core, cq, q - miters[j] * outer, transparent(cq),
           p - miters[i] * outer, transparent(cp));
    }
  }
}

// Fans from the average of the points, which fills correctly when each edge is visible from there,
// as with the rounded outlines.
void BatchCanvas::fill_fan(const Points& outline, Color color) {
  if (outline.size() < 3) return;
  glm::vec2 center(0.0f);
  for (const glm::vec2& p : outline) center += p;
  center /= static_cast<float>(outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) {
    triangle(center, color, outline[i], color, outline[(i + 1) % outline.size()], color);
  }
}

// Joins two outlines point by point, so both should have the same count and start at the same
// corner; the colour blends from inner to outer.
void BatchCanvas::ring(const Points& inner, Color inner_color, const Points& outer, Color outer_color) {
  const std::size_t n = std::min(inner.size(), outer.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    quad(inner[i], inner_color, outer[i], outer_color, outer[j], outer_color, inner[j], inner_color);
  }
}

void BatchCanvas::fill_polygon(const Points& points, const std::vector<Color>& colors) {
  const std::size_t n = points.size();
  if (n < 3) return;
  // Ear clipping, with the winding taken from the signed area so either direction works.
  float area = 0.0f;
  for (std::size_t i = 0; i < n; ++i) area += cross(points[i], points[(i + 1) % n]);
  const float winding = area >= 0.0f ? 1.0f : -1.0f;
  std::vector<std::size_t> left(n);
  for (std::size_t i = 0; i < n; ++i) left[i] = i;
  std::size_t guard = 0;
  while (left.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (std::size_t k = 0; k < left.size(); ++k) {
      const std::size_t ia = left[(k + left.size() - 1) % left.size()];
      const std::size_t ib = left[k];
      const std::size_t ic = left[(k + 1) % left.size()];
      const glm::vec2 a = points[ia];
      const glm::vec2 b = points[ib];
      const glm::vec2 c = points[ic];
      if (cross(b - a, c - b) * winding <= 0.0f) continue;
      bool contains = false;
      for (std::size_t other : left) {
        if (other == ia || other == ib || other == ic) continue;
        // An ear must hold no other remaining corner, or it would cover area outside the polygon.
        if (inside_triangle(points[other], a, b, c)) {
          contains = true;
          break;
        }
      }
      if (contains) continue;
      triangle(a, color_at(colors, ia), b, color_at(colors, ib), c, color_at(colors, ic));
      // `left` holds indices, so points and colours stay paired while corners go. The scan then
      // restarts, since a removal changes the angles at both neighbours.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting: fan the rest
  }
  for (std::size_t k = 1; k + 1 < left.size(); ++k) {
    triangle(points[left[0]], color_at(colors, left[0]), points[left[k]], color_at(colors, left[k]),
             points[left[k + 1]], color_at(colors, left[k + 1]));
  }
}

void BatchCanvas::disc(glm::vec2 center, float radius, Color color) {
  if (radius <= 0.0f) return;
  const float px = pixel_size();
  // Bigger circles get more segments: a radius of 20 pixels gives 15 + 12 = 27, and the count
  // stops at 128.
  const int segments = std::clamp(static_cast<int>(radius / px * 0.75f) + 12, 12, 128);
  const float core = std::max(radius - 0.5f * px, 0.0f);
  Points inner;
  Points outer;
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec2 dir(std::cos(a), std::sin(a));
    inner.push_back(center + dir * core);
    outer.push_back(center + dir * (radius + 0.5f * px));
  }
  for (int i = 0; i < segments; ++i) {
    triangle(center, color, inner[static_cast<std::size_t>(i)], color,
             inner[static_cast<std::size_t>((i + 1) % segments)], color);
  }
  ring(inner, color, outer, transparent(color));
}

void BatchCanvas::style_box(const StyleBox& style, const Rect2& rect) {
  const float px = pixel_size();
  const float radius = style.corner_radius;
  const bool rounded = radius > 0.0f;
  if (style.shadow_color.a > 0.0f && style.shadow_size > 0.0f) {
    Rect2 shadow_rect = rect;
    shadow_rect.position += style.shadow_offset;
    const Points inner = rounded_outline(shadow_rect, radius);
    // The radius grows with the rectangle, so the shadow fades evenly over shadow_size even around
    // square corners.
    const Points outer = rounded_outline(shadow_rect.grown(style.shadow_size), radius + style.shadow_size);
    fill_fan(inner, style.shadow_color);
    ring(inner, style.shadow_color, outer, transparent(style.shadow_color));
  }
  // At most half the shorter side, so the inner outline cannot turn inside out: 15 on a 100 by 20
  // box becomes 10.
  const float border = std::clamp(style.border_width, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
  const Points edge = rounded_outline(rect, radius);
  const bool has_border = border > 0.0f && style.border_color.a > 0.0f;
  const Points inside =
      has_border ? rounded_outline(rect.grown(-border), std::max(radius - border, 0.0f)) : edge;
  // The fill stops at the border's inner edge, so a translucent border does not show it
  // underneath.
  if (style.draw_center && style.bg_color.a > 0.0f) fill_fan(inside, style.bg_color);
  if (has_border) ring(inside, style.border_color, edge, style.border_color);
  const Color rim = has_border ? style.border_color : style.bg_color;
  if (rounded && rim.a > 0.0f && (has_border || style.draw_center)) {
    ring(edge, rim, rounded_outline(rect.grown(px), radius + px), transparent(rim));
  }
}

void BatchCanvas::textured_rect(const std::shared_ptr<const CanvasTexture>& texture, const Rect2& rect,
                                glm::vec2 uv0, glm::vec2 uv1, Color color,
                                const std::shared_ptr<const CanvasShaderMaterial>& material,
                                const ShaderUniforms& uniforms) {
  begin_range(texture, material, uniforms);
  const glm::vec2 lo = rect.position;
  const glm::vec2 hi = rect.end();
  vertex(lo, uv0, color);
  vertex({hi.x, lo.y}, {uv1.x, uv0.y}, color);
  vertex(hi, uv1, color);
  vertex(lo, uv0, color);
  vertex(hi, uv1, color);
  vertex({lo.x, hi.y}, {uv0.x, uv1.y}, color);
}

void BatchCanvas::text(const DrawCommand& c) {
  const Font& font = *c.font;
  const auto shaped = font.shape(c.text, c.font_size);
  glm::vec2 pen = c.points.front();
  const float box = c.box_width;
  // With a box 200 wide, text 80 wide moves by 60 when centred and by 120 when right-aligned;
  // without a box, the given point itself is the middle or the right end.
  if (c.align == HAlign::center) pen.x += box > 0.0f ? (box - shaped->width) * 0.5f : -shaped->width * 0.5f;
  if (c.align == HAlign::right) pen.x += box > 0.0f ? box - shaped->width : -shaped->width;
  // Glyphs are rendered at the size they show at (the text's size times the screen's scale), one glyph
  // pixel to a window pixel, and sit on whole window pixels unless the control scales or shears them,
  // which keeps small text crisp. The pen still advances by the text's own size, as layout measured it.
  const float scale = screen_scale_;
  // Size 13 at scale 1.5 rounds from 19.5 to 20; the floor of 1 keeps the size valid for tiny
  // text.
  const int rendered_size =
      std::max(static_cast<int>(std::lround(static_cast<float>(c.font_size) * scale)), 1);
  const float texel = 1.0f / scale;
  const bool snap = full_.x_axis == glm::vec2(scale, 0.0f) && full_.y_axis == glm::vec2(0.0f, scale);
  const Color color = color_at(c.colors, 0);
  constexpr float page = static_cast<float>(GlyphAtlas::kPageSize);
  GlyphAtlas& atlas = GlyphAtlas::shared();
  for (const ShapedGlyph& g : shaped->glyphs) {
    const AtlasGlyph& a = atlas.glyph(*g.face, g.glyph, rendered_size);
    if (a.page) {
      glm::vec2 origin = pen + glm::vec2(g.x_offset + static_cast<float>(a.left) * texel,
                                         -g.y_offset - static_cast<float>(a.top) * texel);
      if (snap) {
        const glm::vec2 screen = full_.apply(origin);
        // The pixel error is turned back into local units: at scale 2, 10.6 goes to 11 and the
        // origin moves by 0.2. The pen is left alone, so rounding does not build up along the
        // line.
        origin += (glm::round(screen) - screen) / scale;
      }
      const Rect2 quad_rect{origin,
                            glm::vec2(static_cast<float>(a.width), static_cast<float>(a.height)) * texel};
      const glm::vec2 uv0(static_cast<float>(a.x) / page, static_cast<float>(a.y) / page);
      const glm::vec2 uv1(static_cast<float>(a.x + a.width) / page,
                          static_cast<float>(a.y + a.height) / page);
      textured_rect(a.page, quad_rect, uv0, uv1, color);
    }
    pen.x += g.x_advance;
  }
}

}  // namespace quarn
