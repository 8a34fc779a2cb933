/*
 * Derives a button's look and its clicks from three flags: disabled, pressing and hovered. Input,
 * set_disabled and visibility changes update the flags and queue a redraw; state() ranks them, and
 * box() and text_color() turn the result into the style used to measure and draw. A press begins
 * and ends in gui_input unless cancel_press ends it early, and pressing_ keeps button_up to one
 * per button_down.
 */
#include "platform/ui/button.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {
constexpr float kIconGap = 6.0f;
}

ButtonLook ButtonLook::plain() {
  ButtonLook look;
  look.normal.bg_color = {0.12f, 0.12f, 0.14f, 0.9f};
  look.normal.border_color = {0.35f, 0.35f, 0.4f, 1.0f};
  look.normal.border_width = 1.0f;
  look.normal.corner_radius = 3.0f;
  look.normal.set_margins(10.0f, 4.0f);
  // Copied only once normal has its margins, so plain buttons measure the same in each state;
  // content_minimum_size uses the box of the current state.
  look.hover = look.normal;
  look.hover.bg_color = {0.2f, 0.2f, 0.23f, 0.95f};
  look.pressed = look.normal;
  look.pressed.bg_color = {0.3f, 0.3f, 0.34f, 1.0f};
  look.disabled = look.normal;
  look.disabled.bg_color = {0.08f, 0.08f, 0.09f, 0.7f};
  return look;
}

Button::Button(std::string text, std::string name)
    : Control(std::move(name)), text_(std::move(text)), font_(Font::default_font()) {}

void Button::set_text(std::string text) {
  text_ = std::move(text);
  queue_redraw();
}

void Button::set_icon(std::shared_ptr<const CanvasTexture> icon) {
  icon_ = std::move(icon);
  queue_redraw();
}

void Button::set_font(std::shared_ptr<const Font> font) {
  font_ = font ? std::move(font) : Font::default_font();
  queue_redraw();
}

void Button::set_font_size(int size) {
  font_size_ = Font::clamp_size(size);
  queue_redraw();
}

void Button::set_look(const ButtonLook& look) {
  look_ = look;
  queue_redraw();
}

void Button::set_text_align(HAlign align) {
  text_align_ = align;
  queue_redraw();
}

void Button::set_disabled(bool disabled) {
  if (disabled_ == disabled) return;
  disabled_ = disabled;
  queue_redraw();
}

ButtonState Button::state() const {
  if (disabled_) return ButtonState::disabled;
  // With a press held but the hover lost, the button shows as normal, and as pressed again once
  // the hover returns.
  if (pressing_ && hovered_) return ButtonState::pressed;
  if (hovered_) return ButtonState::hover;
  return ButtonState::normal;
}

const StyleBox& Button::box() const {
  switch (state()) {
    case ButtonState::hover:
      return look_.hover;
    case ButtonState::pressed:
      return look_.pressed;
    case ButtonState::disabled:
      return look_.disabled;
    case ButtonState::normal:
      break;
  }
  return look_.normal;
}

Color Button::text_color() const {
  switch (state()) {
    case ButtonState::hover:
      return look_.text_hover;
    case ButtonState::pressed:
      return look_.text_pressed;
    case ButtonState::disabled:
      return look_.text_disabled;
    case ButtonState::normal:
      break;
  }
  return look_.text_normal;
}

void Button::set_hovered(bool on) {
  if (hovered_ == on) return;
  hovered_ = on;
  queue_redraw();
}

void Button::cancel_press() {
  if (!pressing_) return;
  // Cleared before the signal, so a button_up handler that hides the button does not end the press
  // a second time.
  pressing_ = false;
  queue_redraw();
  button_up.emit();
}

glm::vec2 Button::content_minimum_size() const {
  const StyleBox& style = box();
  // Text 40.2 wide beside a 16 pixel icon gives 41 + 16 + 6 = 63 before margins. The height counts
  // a line of the font even without text, so an icon-only button is at least that tall.
  float width = text_.empty() ? 0.0f : std::ceil(font_->string_width(text_, font_size_));
  float height = std::ceil(font_->ascent(font_size_) + font_->descent(font_size_));
  if (icon_) {
    width += static_cast<float>(icon_->width()) + (text_.empty() ? 0.0f : kIconGap);
    height = std::max(height, static_cast<float>(icon_->height()));
  }
  return glm::vec2(width, height) + style.margin_size();
}

void Button::draw(Canvas& canvas) {
  const StyleBox& style = box();
  canvas.draw_style_box(style, {{0.0f, 0.0f}, size()});
  const Rect2 inner{{style.margin_left, style.margin_top}, size() - style.margin_size()};
  float x = inner.position.x;
  float text_box = inner.size.x;
  if (icon_) {
    const glm::vec2 icon_size(static_cast<float>(icon_->width()), static_cast<float>(icon_->height()));
    // An icon alone is centred; with text it sits at the left edge and the text is aligned in the
    // width that remains.
    const float icon_x =
        text_.empty() ? inner.position.x + std::floor((inner.size.x - icon_size.x) * 0.5f) : x;
    canvas.draw_texture_rect(
        icon_, {{icon_x, inner.position.y + std::floor((inner.size.y - icon_size.y) * 0.5f)}, icon_size});
    x += icon_size.x + kIconGap;
    text_box -= icon_size.x + kIconGap;
  }
  if (text_.empty()) return;
  const float ascent = font_->ascent(font_size_);
  const float text_height = ascent + font_->descent(font_size_);
  // With a top margin of 4, inner height 24, ascent 12 and descent 4 this is 4 + 4 + 12 = 20;
  // rounding puts the baseline on a whole pixel.
  const float baseline = std::round(inner.position.y + (inner.size.y - text_height) * 0.5f + ascent);
  canvas.draw_string(font_, {x, baseline}, text_, font_size_, text_color(), text_align_, text_box);
}

void Button::gui_input(InputEvent& event) {
  // The tree gives the release to the control that took the press, wherever the pointer is.
  const MouseButtonEvent* mouse = event.as<MouseButtonEvent>();
  if (!mouse || mouse->button != MouseButton::Left) return;
  event.handled = true;
  if (mouse->pressed) {
    if (disabled_ || pressing_) return;
    pressing_ = true;
    // state() needs the hover to report pressed, so the press sets it without relying on an
    // earlier mouse_entered.
    hovered_ = true;
    queue_redraw();
    button_down.emit();
    return;
  }
  if (!pressing_) return;
  const bool inside = has_point(mouse->position);
  pressing_ = false;
  // An emulated pointer leaves nothing hovering after the release, so the hover is dropped even
  // inside.
  set_hovered(inside && !mouse->emulated);
  queue_redraw();
  button_up.emit();
  // disabled_ is read after button_up, so a handler that disables the button there also stops
  // pressed.
  if (inside && !disabled_) pressed.emit();
}

void Button::visibility_changed() {
  Control::visibility_changed();
  if (!is_visible_in_tree()) {
    cancel_press();
    set_hovered(false);
  }
}

}  // namespace quarn
