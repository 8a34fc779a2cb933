#pragma once

#include <memory>

#include "platform/text/font.h"
#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

namespace quarn {

// A bar filled from the left by (value - min) / (max - min), optionally with the percentage in its
// middle.
class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string name = {});

  void set_range(double min, double max);
  void set_value(double value);
  double value() const { return value_; }
  double ratio() const;
  void set_show_percentage(bool on);
  void set_styles(const StyleBox& background, const StyleBox& fill);
  void set_font_size(int size);
  void set_text_color(Color color);

  glm::vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;

 private:
  double min_ = 0.0;
  double max_ = 100.0;
  double value_ = 0.0;
  bool show_percentage_ = true;
  StyleBox background_;
  StyleBox fill_;
  std::shared_ptr<const Font> font_;
  int font_size_ = 14;
  Color text_color_;
};

}  // namespace quarn
