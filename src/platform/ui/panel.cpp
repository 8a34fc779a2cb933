/*
 * Draws one style box over its whole rectangle and takes its layout margins from that same style.
 * Children share one inner rectangle, so the largest on each axis sets the minimum size.
 */
#include "platform/ui/panel.h"

#include <glm/common.hpp>

namespace quarn {

void Panel::set_style(const StyleBox& style) {
  style_ = style;
  queue_redraw();
}

glm::vec2 Panel::content_minimum_size() const {
  glm::vec2 out(0.0f);
  for (const Control* child : layout_children()) out = glm::max(out, child->minimum_size());
  return out + style_.margin_size();
}

void Panel::arrange_children() {
  // The inner size stops at 0 when the margins exceed the panel.
  const Rect2 inner{{style_.margin_left, style_.margin_top},
                    glm::max(size() - style_.margin_size(), glm::vec2(0.0f))};
  for (Control* child : layout_children()) fit_child_in(*child, inner);
}

void Panel::draw(Canvas& canvas) {
  canvas.draw_style_box(style_, {{0.0f, 0.0f}, size()});
}

}  // namespace quarn
