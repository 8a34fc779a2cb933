/*
 * Keeps one line of text that is edited only at its end, and draws it as itself, as dots or as a
 * placeholder. Focus drives the input: a left press inside takes it, a press elsewhere gives it
 * up, and each change starts or stops SDL text input. Typing and Backspace emit text_changed,
 * while set_text stays silent. Selection is all or nothing, and the next edit replaces or clears
 * the whole line.
 */
#include "platform/ui/line_edit.h"

#include <SDL.h>

#include <cmath>

#include "core/utf8.h"
#include "platform/text/text_layout.h"

namespace quarn {

LineEdit::LineEdit(std::string name) : Control(std::move(name)), font_(Font::default_font()) {
  normal_.bg_color = {0.06f, 0.06f, 0.07f, 0.95f};
  normal_.border_color = {0.35f, 0.35f, 0.4f, 1.0f};
  normal_.border_width = 1.0f;
  normal_.corner_radius = 3.0f;
  normal_.set_margins(8.0f, 4.0f);
  // Copied after the margins are set, so by default the text does not shift when focus changes the
  // border colour.
  focused_ = normal_;
  focused_.border_color = {0.8f, 0.8f, 0.85f, 1.0f};
}

void LineEdit::set_text(std::string text) {
  if (max_length_ > 0) text = utf8_cut(text, max_length_);
  all_selected_ = false;
  if (text == text_) return;
  text_ = std::move(text);
  queue_redraw();
}

void LineEdit::set_max_length(std::size_t code_points) {
  max_length_ = code_points;
  // Passing the current text back through set_text applies a shorter limit at once, without
  // text_changed.
  set_text(text_);
}

void LineEdit::set_secret(bool on) {
  secret_ = on;
  queue_redraw();
}

std::string LineEdit::shown_text() const {
  if (!secret_) return text_;
  std::string dots;
  // Counts code points, not bytes: "né" is three bytes but gives two dots.
  for (std::size_t i = utf8_length(text_); i > 0; --i) dots += "\u2022";
  return dots;
}

void LineEdit::set_placeholder(std::string text) {
  placeholder_ = std::move(text);
  queue_redraw();
}

void LineEdit::set_font_size(int size) {
  font_size_ = Font::clamp_size(size);
  queue_redraw();
}

void LineEdit::set_colors(Color text, Color placeholder) {
  text_color_ = text;
  placeholder_color_ = placeholder;
  queue_redraw();
}

void LineEdit::set_styles(const StyleBox& normal, const StyleBox& focused) {
  normal_ = normal;
  focused_ = focused;
  queue_redraw();
}

void LineEdit::select_all() {
  // An empty line cannot be selected, so all_selected_ implies that there is text.
  all_selected_ = !text_.empty();
  queue_redraw();
}

void LineEdit::insert(std::string_view typed) {
  std::string next = all_selected_ ? std::string() : text_;
  // Control characters never enter the line (a pasted line break, say).
  for (char32_t c : utf8_decode(typed)) {
    if (c >= 0x20 && c != 0x7F) next += utf8_encode(c);
  }
  // The limit applies to the joined text, keeping its start: with a limit of 5, "abcd" plus "xyz"
  // gives "abcdx". Typing into a full, unselected line changes nothing and emits nothing.
  if (max_length_ > 0) next = utf8_cut(next, max_length_);
  all_selected_ = false;
  if (next == text_) return;
  text_ = std::move(next);
  queue_redraw();
  text_changed.emit(text_);
}

void LineEdit::erase_last() {
  if (text_.empty()) return;
  if (all_selected_) {
    text_.clear();
  } else {
    // Works in code points, so a multi-byte character goes whole, while a letter with a separate
    // combining mark takes two presses.
    text_ = utf8_cut(text_, utf8_length(text_) - 1);
  }
  all_selected_ = false;
  queue_redraw();
  text_changed.emit(text_);
}

glm::vec2 LineEdit::content_minimum_size() const {
  const StyleBox& style = has_focus() ? focused_ : normal_;
  // Asks for height but no width of its own beyond the margins. Styles with different margins make
  // the minimum size change with focus.
  return glm::vec2(0.0f, std::ceil(font_->ascent(font_size_) + font_->descent(font_size_))) +
         style.margin_size();
}

void LineEdit::draw(Canvas& canvas) {
  const StyleBox& style = has_focus() ? focused_ : normal_;
  canvas.draw_style_box(style, {{0.0f, 0.0f}, size()});
  const Rect2 inner{{style.margin_left, style.margin_top}, size() - style.margin_size()};
  const float ascent = font_->ascent(font_size_);
  const float text_height = ascent + font_->descent(font_size_);
  // Centres the text height, then moves down by the ascent: with an inner top of 4, height 30,
  // ascent 15 and descent 5 the baseline is 4 + 5 + 15 = 24.
  const float baseline = std::round(inner.position.y + (inner.size.y - text_height) * 0.5f + ascent);
  const bool empty = text_.empty();
  // The placeholder is shown as written even on a secret line; only the entered text becomes dots.
  const std::string shown = clip_text(*font_, empty ? placeholder_ : shown_text(), font_size_, inner.size.x);
  const float width = font_->string_width(shown, font_size_);
  // Drawn before the string so that the highlight lies behind the text.
  if (all_selected_ && !empty) {
    canvas.draw_rect({{inner.position.x, baseline - ascent}, {width, text_height}}, {0.4f, 0.5f, 0.8f, 0.5f});
  }
  canvas.draw_string(font_, {inner.position.x, baseline}, shown, font_size_,
                     empty ? placeholder_color_ : text_color_);
  if (has_focus()) {
    // The width is that of the clipped text, so the caret follows what is visible. On an empty
    // line it stands at the start, not after the placeholder.
    const float caret_x = inner.position.x + (empty ? 0.0f : width) + 1.0f;
    canvas.draw_rect({{caret_x, baseline - ascent}, {1.5f, text_height}}, text_color_);
  }
}

void LineEdit::gui_input(InputEvent& event) {
  // Presses come by position; keys and typed text only while focused.
  if (const MouseButtonEvent* mouse = event.as<MouseButtonEvent>()) {
    if (mouse->button != MouseButton::Left || !mouse->pressed) return;
    event.handled = true;
    grab_focus();
    return;
  }
  if (!has_focus()) return;
  if (const TextInputEvent* typed = event.as<TextInputEvent>()) {
    insert(typed->text);
    event.handled = true;
    return;
  }
  const KeyEvent* key = event.as<KeyEvent>();
  if (!key || !key->pressed) return;
  if (key->key == SDLK_BACKSPACE) {
    erase_last();
    event.handled = true;
  } else if (key->key == SDLK_RETURN || key->key == SDLK_KP_ENTER) {
    // A held Enter key repeats as echo events, which are consumed but do not submit again.
    if (!key->echo) text_submitted.emit(text_);
    event.handled = true;
  }
}

void LineEdit::input(InputEvent& event) {
  // A press elsewhere ends the entry.
  const MouseButtonEvent* mouse = event.as<MouseButtonEvent>();
  // The event is not marked as handled, so the same press can still act on what lies under the
  // pointer.
  if (has_focus() && mouse && mouse->pressed && !has_point(mouse->position)) release_focus();
}

void LineEdit::focus_changed() {
  queue_redraw();
  if (has_focus()) {
    const Rect2 r = window_rect();
    SDL_Rect area{static_cast<int>(r.position.x), static_cast<int>(r.position.y), static_cast<int>(r.size.x),
                  static_cast<int>(r.size.y)};
    // Tells SDL where the line is before input starts, so the IME can place its candidate window
    // near it.
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
  } else {
    // The selection ends with the focus, so typing after a return appends instead of replacing.
    all_selected_ = false;
    SDL_StopTextInput();
  }
}

}  // namespace quarn
