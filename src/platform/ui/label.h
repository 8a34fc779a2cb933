#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/text/font.h"
#include "platform/ui/control.h"

namespace quarn {

enum class VAlign { top, center, bottom };

// Text in one font, size and colour: aligned in its rectangle, optionally wrapped to its width
// (between CJK characters and at spaces) or clipped to it, with an optional drop shadow. Lets the
// pointer through by default.
class Label : public Control {
 public:
  explicit Label(std::string text = {}, std::string name = {});

  void set_text(std::string text);
  const std::string& text() const { return text_; }
  void set_font(std::shared_ptr<const Font> font);
  const std::shared_ptr<const Font>& font() const { return font_; }
  void set_font_size(int size);
  int font_size() const { return font_size_; }
  void set_color(Color color);
  Color color() const { return color_; }
  void set_align(HAlign align);
  void set_vertical_align(VAlign align);
  void set_autowrap(bool on);
  void set_clip_text(bool on);
  void set_shadow(Color color, glm::vec2 offset = {1.0f, 1.0f});
  void set_line_spacing(float pixels);

  // The lines as drawn at the current width.
  const std::vector<std::string>& lines() const;
  float line_height() const;

  glm::vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;

 private:
  std::string text_;
  std::shared_ptr<const Font> font_;
  int font_size_ = 16;
  Color color_;
  HAlign align_ = HAlign::left;
  VAlign vertical_align_ = VAlign::top;
  bool autowrap_ = false;
  bool clip_text_ = false;
  Color shadow_color_{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 shadow_offset_{1.0f, 1.0f};
  float line_spacing_ = 0.0f;
  mutable std::optional<float> lines_width_;
  mutable std::vector<std::string> lines_;

  void changed();
};

}  // namespace quarn
