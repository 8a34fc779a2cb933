// The overlay's look: labels, panels, buttons, boxes and text fields that keep their text in `fields`.

#include "hud/hud_palette.h"
#include "menu/menu.h"
#include "online/online_ui.h"
#include "platform/ui/center.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"
#include "shell/boot_palette.h"
#include "shell/ui_motion.h"

namespace quarn {

namespace {

const Color BUTTON_FILL{0.07f, 0.075f, 0.085f, 0.95f};
const Color PRIMARY_FILL{0.22f, 0.17f, 0.05f, 0.95f};
const Color HOVER_FILL{0.16f, 0.13f, 0.05f, 0.97f};
const Color DISABLED_FILL{0.09f, 0.09f, 0.09f, 0.8f};
const Color DISABLED_EDGE{0.3f, 0.3f, 0.3f, 0.8f};
const Color LABEL_ON_GOLD{0.05f, 0.05f, 0.055f, 1.0f};
const Color EDIT_FILL{0.03f, 0.034f, 0.04f, 0.95f};
const Color DOT_OFFLINE{0.45f, 0.45f, 0.45f, 1.0f};

// The border width depends on `primary` alone, 2 against 1, so the edge stays equally thick in all
// four states.
ButtonLook make_look(bool primary) {
  const float border = primary ? 2.0f : 1.0f;
  ButtonLook look;
  look.normal = OnlineUi::_btn_style(primary ? PRIMARY_FILL : BUTTON_FILL, primary ? C_GOLD : C_GOLD_DIM, border);
  look.hover = OnlineUi::_btn_style(HOVER_FILL, C_GOLD, border);
  look.pressed = OnlineUi::_btn_style(C_GOLD, C_GOLD, border);
  look.disabled = OnlineUi::_btn_style(DISABLED_FILL, DISABLED_EDGE, border);
  look.text_normal = primary ? C_GOLD_BRIGHT : C_TEXT;
  look.text_hover = C_GOLD;
  // The pressed box is filled with solid gold, so its text switches to near-black; the gold text
  // of the other states would vanish on it.
  look.text_pressed = LABEL_ON_GOLD;
  look.text_disabled = Color{0.5f, 0.5f, 0.5f, 1.0f};
  return look;
}

}  // namespace

// Anything that is not an object counts as empty too: null, a list or a string reads like a record
// without fields.
bool OnlineUi::empty(const Json& value) { return !value.is_object() || value.empty(); }

// Strings come back as they are and integers in decimal, so 42 gives "42". A missing field or any
// other kind of value gives an empty string.
std::string OnlineUi::text_of(const Json& record, std::string_view key) {
  const Json* value = json_field(record, key);
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  if (const auto number = json_integer(*value)) return std::to_string(*number);
  return {};
}

// Returns a reference into `record`, or to one shared empty object when the field is missing or
// not an object. Callers can therefore chain lookups without null checks, but `record` must
// outlive the result.
const Json& OnlineUi::record_of(const Json& record, std::string_view key) {
  static const Json none = Json::object();
  const Json* value = json_field(record, key);
  return value && value->is_object() ? *value : none;
}

// Same contract as record_of, with an empty array as the fallback: a loop over a missing list runs
// zero times.
const Json& OnlineUi::list_of(const Json& record, std::string_view key) {
  static const Json none = Json::array();
  const Json* value = json_field(record, key);
  return value && value->is_array() ? *value : none;
}

// 0 stands for "no id": a missing field, a value that is not an integer and a stored 0 all look
// the same to the caller.
std::int64_t OnlineUi::id_of(const Json& record, std::string_view key) {
  const Json* value = json_field(record, key);
  const auto number = value ? json_integer(*value) : std::nullopt;
  return number.value_or(0);
}

// A display name that is present but empty also falls back to the username; with neither, the
// result is empty.
std::string OnlineUi::name_of(const Json& player) {
  const std::string shown = json_string_or(player, "display_name", "");
  return shown.empty() ? json_string_or(player, "username", "") : shown;
}

std::unique_ptr<Label> OnlineUi::_lbl(std::string text, int font_size, Color color, HAlign align, bool wrap) {
  auto label = std::make_unique<Label>(std::move(text));
  label->set_font_size(font_size);
  label->set_color(color);
  label->set_align(align);
  if (wrap) {
    label->set_autowrap(true);
    // Wrapped text breaks at the width the label is given, so a wrapping label also claims the
    // spare width of its row.
    label->size_flags_horizontal.expand = true;
  }
  // Labels let the mouse through, so one lying over a control does not swallow its clicks.
  label->set_mouse_filter(MouseFilter::Ignore);
  return label;
}

StyleBox OnlineUi::_panel_style(float fill_alpha, Color border, float border_width, float corner_radius) {
  return boot_box(C_PANEL.with_alpha(fill_alpha), border, border_width, corner_radius, 14.0f, 10.0f);
}

std::unique_ptr<Panel> OnlineUi::_panel(float fill_alpha, Color border) {
  auto panel = std::make_unique<Panel>();
  panel->set_style(_panel_style(fill_alpha, border));
  return panel;
}

// The menu's button box with the overlay's tighter corners.
StyleBox OnlineUi::_btn_style(Color fill, Color border, float border_width) {
  StyleBox style = Menu::_btn_style(fill, border, border_width);
  style.corner_radius = 4.0f;
  return style;
}

// Both looks are built on the first call and then shared by the buttons made later, so a change to
// the palette colours after that does not reach them.
std::unique_ptr<Button> OnlineUi::_mk_button(std::string text, glm::vec2 min_size, int font_size,
                                             std::function<void()> action, bool primary) {
  static const ButtonLook normal = make_look(false);
  static const ButtonLook highlighted = make_look(true);
  auto button = std::make_unique<Button>(std::move(text));
  button->set_look(primary ? highlighted : normal);
  button->set_font_size(font_size);
  button->set_custom_minimum_size(min_size);
  button->pressed.connect(this, std::move(action));
  return button;
}

std::unique_ptr<BoxContainer> OnlineUi::_row(float spacing) {
  auto row = std::make_unique<HBox>();
  row->set_separation(spacing);
  return row;
}

std::unique_ptr<BoxContainer> OnlineUi::_col(float spacing) {
  auto column = std::make_unique<VBox>();
  column->set_separation(spacing);
  return column;
}

// `key` names the text in `fields`, which outlives the widget: when the screen is rebuilt, the new
// box takes up what was typed before. `initial` counts only while `fields` has no entry for the
// key; an entry holding an empty string still wins, so a box the player cleared stays clear.
std::unique_ptr<LineEdit> OnlineUi::_edit(const std::string& key, std::string placeholder, std::string initial,
                                          bool secret, float width) {
  auto edit = std::make_unique<LineEdit>();
  edit->set_custom_minimum_size({width, 40.0f});
  edit->set_font_size(16);
  edit->set_secret(secret);
  edit->set_placeholder(std::move(placeholder));
  edit->set_colors(C_TEXT, C_DIM);
  const StyleBox normal = boot_box(EDIT_FILL, kPanelBorder, 1.0f, 4.0f, 10.0f, 6.0f);
  StyleBox focused = normal;
  focused.border_color = C_GOLD;
  edit->set_styles(normal, focused);
  const auto kept = fields.find(key);
  edit->set_text(kept != fields.end() ? kept->second : std::move(initial));
  // Connected after set_text, so filling the box does not itself create an entry in `fields`. The
  // lambda copies `key`, because the caller's string may be gone by the time the player types.
  edit->text_changed.connect(this, [this, key](const std::string& text) { fields[key] = text; });
  return edit;
}

std::unique_ptr<Control> OnlineUi::_dot(bool online) {
  auto mark = std::make_unique<ColorRect>(online ? C_ALLY : DOT_OFFLINE);
  mark->set_custom_minimum_size({10.0f, 10.0f});
  mark->size_flags_vertical.align = SizeAlign::center;
  mark->set_mouse_filter(MouseFilter::Ignore);
  return mark;
}

// An invisible filler: in a row it takes the spare width and pushes whatever follows to the far
// edge.
std::unique_ptr<Control> OnlineUi::_stretch() {
  auto stretch = std::make_unique<Control>();
  stretch->size_flags_horizontal.expand = true;
  stretch->set_mouse_filter(MouseFilter::Ignore);
  return stretch;
}

// Builds content > center > panel > column and returns the innermost column, which the caller
// fills. `content` owns the whole chain, so the reference is good only while that child stays in
// place. The minimum height of 0 leaves the card's height to what is put in it.
BoxContainer& OnlineUi::_centred_card(BoxContainer& content, float width) {
  auto* center = content.add_child(std::make_unique<Center>());
  center->size_flags_vertical.expand = true;
  center->set_mouse_filter(MouseFilter::Ignore);
  auto* panel = center->add_child(_panel(0.95f, C_GOLD));
  panel->set_custom_minimum_size({width, 0.0f});
  return *panel->add_child(_col(12.0f));
}

// Call it after _edit with the same key. The box's text is read back once the limit is set, so a
// kept entry matches what the box holds; no entry is created if there was none.
void OnlineUi::_limit(LineEdit& edit, const std::string& key, std::size_t code_points) {
  edit.set_max_length(code_points);
  if (const auto kept = fields.find(key); kept != fields.end()) kept->second = edit.text();
}

}  // namespace quarn
