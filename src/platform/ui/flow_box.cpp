/*
 * Places children left to right at their minimum sizes, starting a new line where the next one
 * would cross the width. Measuring and arranging both use the same cell calculation, so the
 * reported height fits the placed lines while the width stays the same.
 */
#include "platform/ui/flow_box.h"

#include <algorithm>

namespace quarn {

FlowBox::FlowBox(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

std::vector<Rect2> FlowBox::cells(float width) const {
  std::vector<Rect2> placed;
  glm::vec2 cursor{0.0f};
  float line_h = 0.0f;
  for (const Control* child : layout_children()) {
    const glm::vec2 min = child->minimum_size();
    // A child wider than the box still gets a line of its own. At width 100 and separation 6,
    // children of 50 and 40 share a line (56 + 40 = 96).
    if (cursor.x > 0.0f && cursor.x + min.x > width) {
      cursor = {0.0f, cursor.y + line_h + separation_};
      line_h = 0.0f;
    }
    placed.push_back({cursor, min});
    cursor.x += min.x + separation_;
    line_h = std::max(line_h, min.y);
  }
  return placed;
}

glm::vec2 FlowBox::content_minimum_size() const {
  glm::vec2 total{0.0f};
  // Before its first layout the row is one line.
  const float width = size().x > 0.0f ? size().x : 1e9f;
  for (const Rect2& cell : cells(width)) {
    total.x = std::max(total.x, cell.size.x);
    total.y = std::max(total.y, cell.end().y);
  }
  return total;
}

void FlowBox::arrange_children() {
  const std::vector<Control*> children = layout_children();
  const std::vector<Rect2> placed = cells(size().x);
  for (std::size_t i = 0; i < children.size(); ++i) fit_child_in(*children[i], placed[i]);
}

}  // namespace quarn
