/*
 * Paints one texture into the control's rectangle, stretched, letter-boxed or cropped. The setters
 * store state and request a redraw; painting then turns the stretch mode into a destination
 * rectangle and, when cropping, a source rectangle in image pixels.
 */
#include "platform/ui/texture_rect.h"

#include <algorithm>

namespace quarn {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::Ignore);
}

void TextureRect::set_texture(std::shared_ptr<const CanvasTexture> texture) {
  texture_ = std::move(texture);
  queue_redraw();
}

void TextureRect::set_stretch(StretchMode mode) {
  stretch_ = mode;
  queue_redraw();
}

void TextureRect::set_tint(Color tint) {
  tint_ = tint;
  queue_redraw();
}

void TextureRect::set_material(std::shared_ptr<CanvasShaderMaterial> material) {
  material_ = std::move(material);
  queue_redraw();
}

void TextureRect::set_shader_param(std::string_view name, float value) {
  if (!material_) return;
  // The material is held by shared pointer, so each holder sees the new value, while the redraw
  // request covers this control only.
  material_->set_param(name, value);
  queue_redraw();
}

void TextureRect::draw(Canvas& canvas) {
  // A rectangle of zero size would also make s zero in the covered mode, which divides by it.
  if (!texture_ || size().x <= 0.0f || size().y <= 0.0f) return;
  const glm::vec2 image(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
  switch (stretch_) {
    case StretchMode::scale:
      canvas.draw_texture_rect_shaded(texture_, {{0.0f, 0.0f}, size()}, {}, tint_, material_);
      break;
    case StretchMode::keep_aspect: {
      // The smaller factor fits the whole image: 200x100 in a 100x100 rectangle gives s = 0.5,
      // shown as 100x50 starting at y = 25.
      const float s = std::min(size().x / image.x, size().y / image.y);
      const glm::vec2 shown = image * s;
      canvas.draw_texture_rect_shaded(texture_, {(size() - shown) * 0.5f, shown}, {}, tint_, material_);
      break;
    }
    case StretchMode::keep_aspect_covered: {
      // The part of the image with the rectangle's aspect, centred.
      const float s = std::max(size().x / image.x, size().y / image.y);
      // Converts the rectangle back to image pixels: 200x100 covering 100x100 gives s = 1 and a
      // 100x100 source starting at x = 50.
      const glm::vec2 source = size() / s;
      canvas.draw_texture_rect_shaded(texture_, {{0.0f, 0.0f}, size()}, {(image - source) * 0.5f, source}, tint_,
                                      material_);
      break;
    }
  }
}

}  // namespace quarn
