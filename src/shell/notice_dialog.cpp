/*
 * Builds a modal dialog: a screen-wide dim, a centred card and a column inside it, plus helpers
 * that fill the column with styled labels and buttons. The constructor makes the frame; the owner
 * then passes column(), or a container placed in it, to add_label and add_button. New controls
 * belong to their parent in the tree, and the returned references are for further setup.
 */
#include "shell/notice_dialog.h"

#include "platform/ui/button.h"
#include "platform/ui/center.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"
#include "shell/boot_palette.h"

namespace quarn {

namespace {

const Color GOLD = Color::hex("#c9a227");
const Color BRIGHT_GOLD = Color::hex("#ffd978");

// Both button looks share this border, radius and margin, so a change of state alters colours but
// not the button's size.
StyleBox box(Color fill, Color border) { return boot_box(fill, border, 1.0f, 4.0f, 18.0f, 8.0f); }

ButtonLook primary_look() {
  ButtonLook look = ButtonLook::plain();
  look.normal = box({0.13f, 0.11f, 0.055f, 0.96f}, GOLD);
  look.hover = box({0.22f, 0.18f, 0.08f, 0.98f}, BRIGHT_GOLD);
  look.pressed = box({0.09f, 0.075f, 0.035f, 0.98f}, BRIGHT_GOLD);
  look.text_normal = look.text_hover = look.text_pressed = BRIGHT_GOLD;
  return look;
}

ButtonLook secondary_look() {
  ButtonLook look = ButtonLook::plain();
  look.normal = box({0.065f, 0.07f, 0.08f, 0.95f}, {0.69f, 0.55f, 0.16f, 0.55f});
  look.hover = box({0.12f, 0.11f, 0.06f, 0.98f}, GOLD);
  // The box stays as it was under the pointer; a press shows in the text, which goes from bright
  // gold back to its normal colour.
  look.pressed = look.hover;
  look.text_normal = look.text_pressed = Color::hex("#e8e6df");
  look.text_hover = BRIGHT_GOLD;
  return look;
}

}  // namespace

NoticeDialog::NoticeDialog(float width, float spacing) : Control("NoticeDialog") {
  set_anchors_and_offsets_preset(AnchorPreset::full_rect);
  set_mouse_filter(MouseFilter::Stop);
  auto* dim = add_child(std::make_unique<ColorRect>(Color{0.01f, 0.012f, 0.016f, 0.84f}, "Dim"));
  dim->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
  dim->set_mouse_filter(MouseFilter::Stop);
  auto* center = add_child(std::make_unique<Center>("Center"));
  center->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
  // The centring container spans the whole screen above the dim. Ignoring the pointer lets clicks
  // beside the card reach the dim, which stops them.
  center->set_mouse_filter(MouseFilter::Ignore);
  auto* card = center->add_child(std::make_unique<Panel>("Card"));
  card->set_style(boot_box({0.035f, 0.04f, 0.048f, 0.97f}, GOLD, 1.0f, 5.0f, 22.0f, 18.0f));
  // A least height of zero leaves the card's height to its content.
  card->set_custom_minimum_size({width, 0.0f});
  column_ = card->add_child(std::make_unique<VBox>("Column"));
  column_->set_separation(spacing);
}

Label& NoticeDialog::add_label(VBox& into, std::string text, int size, Color color, HAlign align, bool wrap) {
  auto* label = into.add_child(std::make_unique<Label>(std::move(text)));
  label->set_font_size(size);
  label->set_color(color);
  label->set_align(align);
  label->set_autowrap(wrap);
  return *label;
}

// The button comes without a click handler; the caller connects one through the returned
// reference.
Button& NoticeDialog::add_button(Control& into, std::string text, bool primary, glm::vec2 size, int font_size) {
  auto* button = into.add_child(std::make_unique<Button>(std::move(text)));
  button->set_look(primary ? primary_look() : secondary_look());
  button->set_font_size(font_size);
  button->set_custom_minimum_size(size);
  // Keeps the button at its own width in the middle of a column instead of stretching it across.
  button->size_flags_horizontal.align = SizeAlign::center;
  return *button;
}

}  // namespace quarn
