/*
 * Splits text into lines on demand and keeps them together with the width they were made for. A
 * setter that takes effect drops that cache and asks for a redraw. Measuring and drawing read the
 * lines through the same accessor, so they agree on the breaks at a given width.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text_layout.h"

namespace quarn {

Label::Label(std::string text, std::string name)
    : Control(std::move(name)), text_(std::move(text)), font_(Font::default_font()) {
  set_mouse_filter(MouseFilter::Ignore);
}

void Label::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void Label::set_font(std::shared_ptr<const Font> font) {
  // A null pointer selects the default font, since measuring and drawing use font_ without a
  // check.
  font_ = font ? std::move(font) : Font::default_font();
  changed();
}

void Label::set_font_size(int size) {
  font_size_ = Font::clamp_size(size);
  changed();
}

void Label::set_color(Color color) {
  color_ = color;
  changed();
}

void Label::set_align(HAlign align) {
  align_ = align;
  changed();
}

void Label::set_vertical_align(VAlign align) {
  vertical_align_ = align;
  changed();
}

void Label::set_autowrap(bool on) {
  autowrap_ = on;
  changed();
}

void Label::set_clip_text(bool on) {
  clip_text_ = on;
  changed();
}

void Label::set_shadow(Color color, glm::vec2 offset) {
  shadow_color_ = color;
  shadow_offset_ = offset;
  changed();
}

void Label::set_line_spacing(float pixels) {
  line_spacing_ = pixels;
  changed();
}

float Label::line_height() const {
  return std::ceil(font_->ascent(font_size_) + font_->descent(font_size_));
}

void Label::changed() {
  // Marks lines_ as stale; the next lines() call rebuilds it in place, so a reference taken
  // earlier does not keep the old lines.
  lines_width_.reset();
  queue_redraw();
}

const std::vector<std::string>& Label::lines() const {
  // Layout asks for the minimum size many times a frame: wrap once per text and width.
  const float width = autowrap_ || clip_text_ ? size().x : 0.0f;
  if (lines_width_ && *lines_width_ == width) return lines_;
  lines_.clear();
  // Wrapping wins when clipping is on as well. A width of 0 is what an unwrapped label passes, so
  // a wrapped label with no width yet passes 1 instead.
  for (TextLine& line : wrap_text(*font_, text_, font_size_, autowrap_ ? std::max(width, 1.0f) : 0.0f)) {
    lines_.push_back(clip_text_ && !autowrap_ ? clip_text(*font_, line.text, font_size_, width)
                                              : std::move(line.text));
  }
  lines_width_ = width;
  return lines_;
}

glm::vec2 Label::content_minimum_size() const {
  if (text_.empty()) return {0.0f, 0.0f};
  const auto& all = lines();
  const float count = static_cast<float>(all.size());
  // Spacing counts only between lines: three lines of 20 with a spacing of 4 need 60 + 8 = 68.
  const float height = count * line_height() + std::max(count - 1.0f, 0.0f) * line_spacing_;
  float width = 0.0f;
  // A wrapped or clipped label asks for no width, so its container may make it narrower than its
  // text.
  if (!autowrap_ && !clip_text_) {
    for (const std::string& line : all) width = std::max(width, font_->string_width(line, font_size_));
  }
  return {std::ceil(width), height};
}

void Label::draw(Canvas& canvas) {
  if (text_.empty()) return;
  const auto& all = lines();
  const float step = line_height() + line_spacing_;
  const float block = static_cast<float>(all.size()) * step - line_spacing_;
  float y = 0.0f;
  if (vertical_align_ == VAlign::center) y = std::floor((size().y - block) * 0.5f);
  if (vertical_align_ == VAlign::bottom) y = size().y - block;
  const float ascent = std::round(font_->ascent(font_size_));
  for (const std::string& line : all) {
    // Strings are placed by their baseline, so the ascent is added to the top of the line.
    const glm::vec2 baseline(0.0f, y + ascent);
    // The shadow goes first so that the text covers it; the default shadow is fully transparent
    // and is skipped.
    if (shadow_color_.a > 0.0f) {
      canvas.draw_string(font_, baseline + shadow_offset_, line, font_size_, shadow_color_, align_, size().x);
    }
    canvas.draw_string(font_, baseline, line, font_size_, color_, align_, size().x);
    y += step;
  }
}

}  // namespace quarn
