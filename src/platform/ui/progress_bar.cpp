/*
 * Keeps a value clamped between two bounds and paints it as one style box over another, with an
 * optional percentage on top. A change of value or look requests a redraw. Painting then derives
 * the filled width and the text from ratio(), so both show the same fraction.
 */
#include "platform/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace quarn {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)), font_(Font::default_font()) {
  background_.bg_color = {0.1f, 0.1f, 0.12f, 0.9f};
  fill_.bg_color = {0.8f, 0.8f, 0.85f, 1.0f};
  set_mouse_filter(MouseFilter::Ignore);
}

void ProgressBar::set_range(double min, double max) {
  min_ = min;
  // An inverted range collapses to the single point min, because std::clamp in set_value() needs a
  // low bound that is not above the high one.
  max_ = std::max(max, min);
  // Clamps the current value to the new bounds: 80 becomes 50 after set_range(0, 50).
  set_value(value_);
}

void ProgressBar::set_value(double value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  queue_redraw();
}

double ProgressBar::ratio() const {
  // An empty range counts as 0 instead of dividing by zero.
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

void ProgressBar::set_show_percentage(bool on) {
  show_percentage_ = on;
  queue_redraw();
}

void ProgressBar::set_styles(const StyleBox& background, const StyleBox& fill) {
  background_ = background;
  fill_ = fill;
  queue_redraw();
}

void ProgressBar::set_font_size(int size) {
  font_size_ = Font::clamp_size(size);
  queue_redraw();
}

void ProgressBar::set_text_color(Color color) {
  text_color_ = color;
  queue_redraw();
}

glm::vec2 ProgressBar::content_minimum_size() const {
  const float text =
      show_percentage_ ? std::ceil(font_->ascent(font_size_) + font_->descent(font_size_)) : 0.0f;
  return {0.0f, std::max(text, background_.margin_size().y)};
}

void ProgressBar::draw(Canvas& canvas) {
  canvas.draw_style_box(background_, {{0.0f, 0.0f}, size()});
  const float filled = static_cast<float>(ratio()) * size().x;
  if (filled > 0.0f) canvas.draw_style_box(fill_, {{0.0f, 0.0f}, {filled, size().y}});
  if (!show_percentage_) return;
  const std::string text = std::to_string(static_cast<int>(std::lround(ratio() * 100.0))) + "%";
  const float ascent = font_->ascent(font_size_);
  // Centres the ascent-plus-descent box, then moves down by the ascent to the baseline: height 20,
  // ascent 11 and descent 3 give 3 + 11 = 14.
  const float baseline = std::round((size().y - ascent - font_->descent(font_size_)) * 0.5f + ascent);
  canvas.draw_string(font_, {0.0f, baseline}, text, font_size_, text_color_, HAlign::center, size().x);
}

}  // namespace quarn
