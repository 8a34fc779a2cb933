/*
 * Lays children out in a row or a column with the same code, by indexing vectors with an along
 * axis and an across axis. The measuring method adds up the minimum sizes that arrange_children
 * starts from, so a box of exactly that length has nothing spare to hand out.
 */
#include "platform/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace quarn {

BoxContainer::BoxContainer(bool vertical, std::string name) : Control(std::move(name)), vertical_(vertical) {
  set_mouse_filter(MouseFilter::Pass);
}

glm::vec2 BoxContainer::content_minimum_size() const {
  const int along = vertical_ ? 1 : 0;
  const int across = 1 - along;
  glm::vec2 total(0.0f);
  const auto children = layout_children();
  for (const Control* child : children) {
    const glm::vec2 min = child->minimum_size();
    total[along] += min[along];
    total[across] = std::max(total[across], min[across]);
  }
  // The empty check matters: size() is unsigned, so size() - 1 would wrap to a huge gap count.
  if (!children.empty()) total[along] += separation_ * static_cast<float>(children.size() - 1);
  return total;
}

void BoxContainer::arrange_children() {
  const int along = vertical_ ? 1 : 0;
  const int across = 1 - along;
  const auto children = layout_children();
  if (children.empty()) return;
  auto expands = [&](const Control* c) {
    return vertical_ ? c->size_flags_vertical.expand : c->size_flags_horizontal.expand;
  };
  float needed = separation_ * static_cast<float>(children.size() - 1);
  int expanders = 0;
  for (const Control* child : children) {
    needed += child->minimum_size()[along];
    expanders += expands(child) ? 1 : 0;
  }
  // For length 100, separation 4 and three minimums of 20, needed is 68 and spare 32: one expander
  // becomes 52 long, two become 36 each. When the children need more than there is, spare is 0 and
  // they run past the end.
  const float spare = std::max(size()[along] - needed, 0.0f);
  float cursor = 0.0f;
  if (expanders == 0) {
    if (alignment_ == BoxAlign::center) cursor = std::floor(spare * 0.5f);
    if (alignment_ == BoxAlign::end) cursor = spare;
  }
  for (Control* child : children) {
    float length = child->minimum_size()[along];
    if (expanders > 0 && expands(child)) length += spare / static_cast<float>(expanders);
    Rect2 cell;
    cell.position[along] = cursor;
    cell.position[across] = 0.0f;
    cell.size[along] = length;
    cell.size[across] = size()[across];
    fit_child_in(*child, cell);
    cursor += length + separation_;
  }
}

}  // namespace quarn
