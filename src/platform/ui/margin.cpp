/*
 * Gives all laid-out children the same inner rectangle, so they overlap rather than stack; the
 * minimum size is the largest child's on each axis plus the margins.
 */
#include "platform/ui/margin.h"

#include <glm/common.hpp>

namespace quarn {

Margin::Margin(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::Pass);
}

void Margin::set_margins(float left, float top, float right, float bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

glm::vec2 Margin::content_minimum_size() const {
  glm::vec2 out(0.0f);
  for (const Control* child : layout_children()) out = glm::max(out, child->minimum_size());
  return out + glm::vec2(left_ + right_, top_ + bottom_);
}

void Margin::arrange_children() {
  // Margins larger than the control leave an inner size of 0, never a negative one.
  const Rect2 inner{{left_, top_},
                    glm::max(size() - glm::vec2(left_ + right_, top_ + bottom_), glm::vec2(0.0f))};
  for (Control* child : layout_children()) fit_child_in(*child, inner);
}

}  // namespace quarn
