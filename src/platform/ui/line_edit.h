#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/text/font.h"
#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

namespace quarn {

// One line of text entry. A press gives it the keyboard focus and opens the system's text input (IME);
// typed and committed text is appended, Backspace removes the last character, Enter submits. The text
// never holds more than `max_length` code points (0: no limit), whether typed or set. A secret line
// draws one "•" per code point in place of its text, so the text never reaches a canvas or recording.
class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = {});

  void set_text(std::string text);
  const std::string& text() const { return text_; }
  void set_max_length(std::size_t code_points);
  std::size_t max_length() const { return max_length_; }
  void set_secret(bool on);
  bool secret() const { return secret_; }
  void set_placeholder(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void set_font_size(int size);
  void set_colors(Color text, Color placeholder);
  void set_styles(const StyleBox& normal, const StyleBox& focused);
  // The next typed text replaces everything.
  void select_all();
  bool all_selected() const { return all_selected_; }

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;

  glm::vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  void gui_input(InputEvent& event) override;
  void input(InputEvent& event) override;

 protected:
  void focus_changed() override;

 private:
  void insert(std::string_view typed);
  void erase_last();
  // What the line shows of its text.
  std::string shown_text() const;

  std::string text_;
  std::string placeholder_;
  std::size_t max_length_ = 0;
  bool secret_ = false;
  bool all_selected_ = false;
  std::shared_ptr<const Font> font_;
  int font_size_ = 16;
  Color text_color_;
  Color placeholder_color_{1.0f, 1.0f, 1.0f, 0.4f};
  StyleBox normal_;
  StyleBox focused_;
};

}  // namespace quarn
