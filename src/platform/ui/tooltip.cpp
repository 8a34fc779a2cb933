/*
 * Polls the tree for the hovered control and shows its tooltip text once the pointer has rested
 * there long enough. While the tooltip is due, the bubble is measured and placed again on each
 * process() call, so it follows changes of the text or of the owner's position.
 */
#include "platform/ui/tooltip.h"

#include <algorithm>

#include "platform/tree.h"

namespace quarn {

Tooltip::Tooltip(std::shared_ptr<const Font> font, int font_size, std::string name)
    : Panel(std::move(name)), font_(font), font_size_(font_size) {
  set_mouse_filter(MouseFilter::Ignore);
  set_z_index(1000);
  auto label = std::make_unique<Label>();
  label->set_font(std::move(font));
  label->set_font_size(font_size);
  label->set_autowrap(true);
  label->set_mouse_filter(MouseFilter::Ignore);
  label_ = add_child(std::move(label));
  hide();
}

void Tooltip::process(double /*delta*/) {
  const auto* owner = tree() ? dynamic_cast<const Control*>(tree()->hovered()) : nullptr;
  const bool due = owner && owner != this && !owner->tooltip().empty() && owner->is_visible_in_tree() &&
                   tree()->time() - tree()->hovered_since() >= kDelay && !tree()->mouse_button_held();
  if (!due) {
    if (visible()) hide();
    return;
  }
  show_for(*owner);
}

void Tooltip::show_for(const Control& owner) {
  // Runs repeatedly while the bubble is up, so the label is touched only when the text differs.
  if (label_->text() != owner.tooltip()) label_->set_text(owner.tooltip());
  const auto* parent_control = dynamic_cast<const Control*>(parent());
  const glm::vec2 room = parent_control ? parent_control->size() : glm::vec2{1e6f, 1e6f};
  const glm::vec2 margins = style().margin_size();
  const float text_w = font_ ? font_->string_width(owner.tooltip(), font_size_) : kMaxWidth;
  const float width = std::min(text_w + 1.0f, kMaxWidth) + margins.x;
  // Must come before minimum_size() below, since the height of wrapped text depends on this width.
  label_->set_custom_minimum_size({width - margins.x, 0.0f});
  const Rect2 anchor = owner.global_rect();
  const glm::vec2 origin = parent_control ? parent_control->global_rect().position : glm::vec2{0.0f};
  const float height = minimum_size().y;
  // The inner max keeps the upper bound from going negative when the bubble is wider than its
  // parent, which std::clamp does not allow.
  float x = std::clamp(anchor.position.x - origin.x, 0.0f, std::max(0.0f, room.x - width));
  float y = anchor.position.y - origin.y + anchor.size.y + kGap;
  // In a parent 600 high, an owner at y 570 and 20 high puts a 30 high bubble at 596, past the
  // edge, so it moves to 570 - 6 - 30 = 534.
  if (y + height > room.y) y = std::max(0.0f, anchor.position.y - origin.y - kGap - height);
  // With all anchors at 0 the offsets are plain coordinates from the parent's top-left corner.
  set_anchors(0.0f, 0.0f, 0.0f, 0.0f);
  set_offsets(x, y, x + width, y + height);
  if (!visible()) {
    show();
    move_to_front();
  }
}

}  // namespace quarn
