// The menu's look: panel and button boxes, the primary and selected-choice looks, labels, buttons with
// their click, and the packaged pictures.

#include <filesystem>

#include "shell/boot_palette.h"
#include "menu/menu.h"
#include "platform/tree.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/label.h"

namespace quarn {

namespace {

// The near-black panel fill; each panel gives its own opacity.
constexpr Color PANEL_FILL{0.031f, 0.035f, 0.043f, 1.0f};
const Color BUTTON_BG{0.08f, 0.09f, 0.1f, 0.92f};
const Color BUTTON_HOVER_BG{0.14f, 0.14f, 0.12f, 0.95f};
const Color BUTTON_DISABLED_BG{0.05f, 0.055f, 0.06f, 0.7f};
const Color BUTTON_DISABLED_EDGE{0.28f, 0.26f, 0.19f, 1.0f};
const Color TEXT_DISABLED{0.42f, 0.4f, 0.35f, 1.0f};
const Color PRIMARY_BG{0.13f, 0.11f, 0.055f, 0.96f};
const Color PRIMARY_HOVER_BG{0.22f, 0.18f, 0.08f, 0.98f};
const Color CHOSEN_BG{0.1f, 0.09f, 0.05f, 0.95f};

}  // namespace

StyleBox Menu::_panel_style(float alpha) {
  return boot_box(PANEL_FILL.with_alpha(alpha), C_GOLD_DIM, 1.0f, 6.0f, 16.0f, 12.0f);
}

StyleBox Menu::_btn_style(Color bg, Color border, float width) {
  return boot_box(bg, border, width, 5.0f, 12.0f, 6.0f);
}

StyleBox Menu::_primary_style() { return _btn_style(PRIMARY_BG, C_GOLD, 2.0f); }

void Menu::_style_button(Button& button, glm::vec2 size, int font_size) const {
  ButtonLook look;
  look.normal = _btn_style(BUTTON_BG, C_GOLD_DIM);
  look.hover = _btn_style(BUTTON_HOVER_BG, C_GOLD);
  look.pressed = _btn_style(C_GOLD, C_GOLD);
  look.disabled = _btn_style(BUTTON_DISABLED_BG, BUTTON_DISABLED_EDGE);
  look.text_normal = C_TEXT;
  look.text_hover = C_GOLD;
  look.text_pressed = PANEL_FILL;
  look.text_disabled = TEXT_DISABLED;
  button.set_look(look);
  button.set_font(font);
  button.set_font_size(font_size);
  button.set_custom_minimum_size(size);
}

void Menu::_make_primary(Button& button) {
  _make_primary_idle(button);
  ButtonLook look = button.look();
  look.hover = _btn_style(PRIMARY_HOVER_BG, C_GOLD_BRIGHT, 2.0f);
  button.set_look(look);
}

void Menu::_make_primary_idle(Button& button) {
  ButtonLook look = button.look();
  look.text_normal = C_GOLD_BRIGHT;
  look.normal = _primary_style();
  button.set_look(look);
}

void Menu::_style_choice(Button& button, bool chosen) {
  ButtonLook look = button.look();
  look.text_normal = chosen ? C_GOLD : C_DIM;
  look.normal = chosen ? _btn_style(CHOSEN_BG, C_GOLD, 2.0f) : _btn_style(BUTTON_BG, C_GOLD_DIM, 1.0f);
  button.set_look(look);
}

void Menu::_restyle_choices(const std::map<std::string, Button*>& row, std::string_view chosen) {
  for (const auto& [value, button] : row) _style_choice(*button, value == chosen);
}

std::unique_ptr<Label> Menu::_mk_label(std::string text, int font_size, Color color) const {
  auto label = std::make_unique<Label>(std::move(text));
  label->set_font(font);
  label->set_font_size(font_size);
  label->set_color(color);
  label->set_mouse_filter(MouseFilter::Ignore);
  return label;
}

std::unique_ptr<Button> Menu::_mk_button(std::string text, glm::vec2 size, int font_size,
                                         std::function<void()> action) {
  auto button = std::make_unique<Button>(std::move(text));
  _style_button(*button, size, font_size);
  button->pressed.connect(this, [this, action = std::move(action)] {
    _snd("ui_click", 0.5);
    if (action) action();
  });
  return button;
}

void Menu::_clear_children(Control& container) {
  while (container.child_count() > 0) _free_later(container.remove_child(container.child(container.child_count() - 1)));
}

// At the end of the frame: the handler of a control taken out may still be running.
void Menu::_free_later(std::unique_ptr<Node> node) {
  detached_.push_back(std::move(node));
  if (tree()) tree()->call_deferred(Ref<Node>(this), [this] { detached_.clear(); });
}

std::shared_ptr<const CanvasTexture> Menu::_picture(const std::filesystem::path& relative) {
  const auto kept = pictures_.find(relative);
  if (kept != pictures_.end()) return kept->second;
  const std::filesystem::path path = data_root / relative;
  std::error_code error;
  std::shared_ptr<const CanvasTexture> picture =
      std::filesystem::is_regular_file(path, error) ? CanvasTexture::load_file(path) : nullptr;
  pictures_[relative] = picture;
  return picture;
}

}  // namespace quarn
