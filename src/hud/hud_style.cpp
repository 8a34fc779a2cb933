// The HUD's look: panel and button styles, labels, and the top row's open-panel styling.

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "shell/boot_palette.h"

namespace quarn {

namespace {

// Border width of an ordinary button; active_look doubles it to 2.0 for a button whose panel is
// open.
constexpr float BUTTON_BORDER = 1.0f;
const Color BUTTON_BG{0.07f, 0.075f, 0.085f, 0.92f};
const Color BUTTON_EDGE{0.36f, 0.31f, 0.19f, 1.0f};
const Color BUTTON_HOVER_BG{0.13f, 0.12f, 0.08f, 0.95f};
const Color BUTTON_DISABLED_BG{0.045f, 0.05f, 0.055f, 0.7f};
const Color BUTTON_DISABLED_EDGE{0.22f, 0.2f, 0.15f, 0.8f};
const Color ACTIVE_BG{0.2f, 0.16f, 0.05f, 0.95f};
// Near-black text, needed on a pressed button because its box is filled with solid C_GOLD.
const Color LABEL_ON_GOLD{0.05f, 0.05f, 0.055f, 1.0f};

// Only the normal state takes the caller's background, border and label colours. Hover, pressed
// and disabled share fixed colours, so a button reacts alike whether or not its panel is open;
// only the border width carries over.
ButtonLook make_look(Color background, Color border, float border_width, Color label) {
  ButtonLook look;
  look.normal = Hud::_btn_style(background, border, border_width);
  look.hover = Hud::_btn_style(BUTTON_HOVER_BG, C_GOLD, border_width);
  look.pressed = Hud::_btn_style(C_GOLD, C_GOLD, border_width);
  look.disabled = Hud::_btn_style(BUTTON_DISABLED_BG, BUTTON_DISABLED_EDGE, border_width);
  look.text_normal = label;
  look.text_hover = C_GOLD_BRIGHT;
  look.text_pressed = LABEL_ON_GOLD;
  look.text_disabled = C_DIM.with_alpha(0.55f);
  return look;
}

// Built once, on the first call, and kept until the program ends, so the returned reference stays
// valid.
const ButtonLook& normal_look() {
  static const ButtonLook look = make_look(BUTTON_BG, BUTTON_EDGE, BUTTON_BORDER, C_TEXT);
  return look;
}

// A top-row button whose panel is open.
const ButtonLook& active_look() {
  static const ButtonLook look = make_look(ACTIVE_BG, C_GOLD, 2.0f * BUTTON_BORDER, C_GOLD);
  return look;
}

}  // namespace

StyleBox Hud::_panel_style() {
  StyleBox style = boot_box(C_BG, C_GOLD_DIM.with_alpha(0.85f), 1.0f, 6.0f, 12.0f, 10.0f);
  style.shadow_color = {0.0f, 0.0f, 0.0f, 0.35f};
  style.shadow_size = 6.0f;
  style.shadow_offset = {0.0f, 2.0f};
  return style;
}

StyleBox Hud::_btn_style(Color background, Color border, float border_width) {
  return boot_box(background, border, border_width, 4.0f, 10.0f, 5.0f);
}

// The caller owns the label until it hands it to a parent. It ignores the mouse, so it does not
// take input meant for what lies around it.
std::unique_ptr<Label> Hud::_mk_label(std::string text, int size, Color color) const {
  auto label = std::make_unique<Label>(std::move(text));
  label->set_font(font);
  label->set_font_size(size);
  label->set_color(color);
  label->set_mouse_filter(MouseFilter::Ignore);
  return label;
}

void Hud::_style_button(Button& button, glm::vec2 min_size, int font_size) {
  button.set_look(normal_look());
  button.set_font(font);
  button.set_font_size(font_size);
  button.set_custom_minimum_size(min_size);
}

// Text and look are each written only when they differ, so repeated calls with the same values
// change nothing. The look is copied, altered in one field and set back whole, which keeps its
// boxes and its other text colours.
void Hud::_set_button_caption(Button& button, std::string_view text, Color label) {
  if (button.text() != text) button.set_text(std::string(text));
  if (button.look().text_normal == label) return;
  ButtonLook look = button.look();
  look.text_normal = label;
  button.set_look(look);
}

void Hud::_update_top_button_styles() {
  const std::pair<Button*, Panel*> pairs[] = {
      {deploy_btn, deploy_panel}, {support_btn, support_panel}, {air_btn, air_panel}};
  for (const auto& [button, panel] : pairs) {
    if (!button || !panel) continue;
    const ButtonLook& look = panel->visible() ? active_look() : normal_look();
    // The normal box and normal text colour are enough to tell the two looks apart, since they are
    // built from different values. A button already in the right look is left alone.
    if (!(button->look().normal == look.normal) || button->look().text_normal != look.text_normal) {
      button->set_look(look);
    }
  }
}

}  // namespace quarn
