#pragma once

#include <memory>

#include "platform/ui/canvas_texture.h"
#include "platform/ui/control.h"

namespace quarn {

enum class StretchMode {
  scale,                // fills the rectangle, aspect ignored
  keep_aspect,          // whole image, centred, letter-boxed
  keep_aspect_covered,  // covers the rectangle, centred, cropped
};

// An image drawn into the rectangle with a modulate colour. Its minimum size is 0: its parent or its
// anchors size it.
class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = {});

  void set_texture(std::shared_ptr<const CanvasTexture> texture);
  const std::shared_ptr<const CanvasTexture>& texture() const { return texture_; }
  void set_stretch(StretchMode mode);
  void set_tint(Color tint);

  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<const CanvasTexture> texture_;
  StretchMode stretch_ = StretchMode::scale;
  Color tint_;
};

}  // namespace quarn
