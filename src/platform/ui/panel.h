#pragma once

#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

namespace quarn {

// A styled box; its visible children are placed inside the style's content margins.
class Panel : public Control {
 public:
  explicit Panel(std::string name = {}) : Control(std::move(name)) {}

  void set_style(const StyleBox& style);
  const StyleBox& style() const { return style_; }

  glm::vec2 content_minimum_size() const override;
  void arrange_children() override;
  void draw(Canvas& canvas) override;

 private:
  StyleBox style_;
};

}  // namespace quarn
