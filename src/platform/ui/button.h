#pragma once

#include <memory>
#include <string>

#include "platform/text/font.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/control.h"
#include "platform/ui/style_box.h"

namespace quarn {

enum class ButtonState { normal, hover, pressed, disabled };

// A box and text colour for each state.
struct ButtonLook {
  StyleBox normal;
  StyleBox hover;
  StyleBox pressed;
  StyleBox disabled;
  Color text_normal;
  Color text_hover;
  Color text_pressed;
  Color text_disabled{1.0f, 1.0f, 1.0f, 0.4f};

  static ButtonLook plain();
};

// A pressable box with a text and an optional icon. A press inside emits `button_down`; the release
// emits `button_up` and then, when the pointer is still inside and the button is enabled, `pressed`.
// A press that a scroll area takes over, or a button hidden mid-press, emits only `button_up`.
class Button : public Control {
 public:
  explicit Button(std::string text = {}, std::string name = {});

  void set_text(std::string text);
  const std::string& text() const { return text_; }
  void set_icon(std::shared_ptr<const CanvasTexture> icon);
  void set_font(std::shared_ptr<const Font> font);
  void set_font_size(int size);
  int font_size() const { return font_size_; }
  void set_look(const ButtonLook& look);
  const ButtonLook& look() const { return look_; }
  void set_text_align(HAlign align);
  void set_disabled(bool disabled);
  bool disabled() const { return disabled_; }

  ButtonState state() const;
  bool is_pressing() const { return pressing_; }
  bool is_hovered() const { return hovered_; }

  Signal<> button_down;
  Signal<> button_up;
  Signal<> pressed;

  // Ends a press without `pressed` (a scroll area started dragging under it).
  void cancel_press();

  glm::vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  void gui_input(InputEvent& event) override;
  void mouse_entered() override { set_hovered(true); }
  void mouse_exited() override { set_hovered(false); }
  void visibility_changed() override;

 private:
  const StyleBox& box() const;
  Color text_color() const;
  void set_hovered(bool on);

  std::string text_;
  std::shared_ptr<const CanvasTexture> icon_;
  std::shared_ptr<const Font> font_;
  int font_size_ = 16;
  ButtonLook look_ = ButtonLook::plain();
  HAlign text_align_ = HAlign::center;
  bool disabled_ = false;
  bool pressing_ = false;
  bool hovered_ = false;
};

}  // namespace quarn
