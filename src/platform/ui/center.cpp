/*
 * Asks for the largest minimum size among its visible children and centres each child separately,
 * so several children overlap.
 */
#include "platform/ui/center.h"

#include <glm/common.hpp>

namespace quarn {

Center::Center(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::Pass);
}

glm::vec2 Center::content_minimum_size() const {
  glm::vec2 out(0.0f);
  for (const Control* child : layout_children()) out = glm::max(out, child->minimum_size());
  return out;
}

void Center::arrange_children() {
  for (Control* child : layout_children()) {
    const glm::vec2 min = child->minimum_size();
    // Flooring keeps positions whole: (101 - 50) / 2 gives 25, not 25.5.
    child->set_rect({glm::floor((size() - min) * 0.5f), min});
  }
}

}  // namespace quarn
