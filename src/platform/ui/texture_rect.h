#pragma once

#include <memory>

#include "platform/ui/canvas_shader.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/control.h"

namespace quarn {

enum class StretchMode {
  scale,                // fills the rectangle, aspect ignored
  keep_aspect,          // whole image, centred, letter-boxed
  keep_aspect_covered,  // covers the rectangle, centred, cropped
};

// An image drawn into the rectangle with a modulate colour, through a 2D shader material when it has
// one. Its minimum size is 0: its parent or its anchors size it.
class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = {});

  void set_texture(std::shared_ptr<const CanvasTexture> texture);
  const std::shared_ptr<const CanvasTexture>& texture() const { return texture_; }
  void set_stretch(StretchMode mode);
  void set_tint(Color tint);
  void set_material(std::shared_ptr<CanvasShaderMaterial> material);
  const std::shared_ptr<CanvasShaderMaterial>& material() const { return material_; }
  // Sets a uniform of the material and redraws; nothing without a material.
  void set_shader_param(std::string_view name, float value);
  float shader_param(std::string_view name) const { return material_ ? material_->param(name) : 0.0f; }

  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<const CanvasTexture> texture_;
  StretchMode stretch_ = StretchMode::scale;
  Color tint_;
  std::shared_ptr<CanvasShaderMaterial> material_;
};

}  // namespace quarn
