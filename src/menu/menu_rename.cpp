// The rename dialog of a deck preset: a modal layer above everything the menu shows (the pre-match
// screen included). The deck library trims, cuts and names a blank name; the dialog only passes the
// field's text on.

#include <fmt/format.h>

#include "menu/menu.h"
#include "menu/menu_layout.h"
#include "platform/tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "shell/boot_palette.h"
#include "shell/ui_motion.h"
#include "sim/deck_presets.h"

namespace quarn {

namespace {

const Color MODAL_SHADE{0.0f, 0.0f, 0.0f, 0.68f};
const Color FIELD_BG{0.05f, 0.055f, 0.065f, 0.96f};
constexpr float DIALOG_W = 460.0f;

}  // namespace

void Menu::show_rename_preset_dialog(const std::string& side, int idx, std::function<void()> on_saved) {
  _close_rename_dialog();
  const std::array<std::string, PRESET_COUNT> names = get_preset_names(side);
  const std::string current =
      idx >= 0 && idx < PRESET_COUNT ? names[static_cast<std::size_t>(idx)] : default_preset_name(idx);

  auto* layer = add_child(std::make_unique<ColorRect>(MODAL_SHADE, "RenameModal"));
  layer->set_anchors_preset(AnchorPreset::full_rect);
  layer->set_mouse_filter(MouseFilter::Stop);
  rename_modal = layer;
  const auto [panel, column] =
      add_centred_card(*layer, "Rename", _panel_style(0.97f).set_margins(30.0f, 24.0f));
  Label* title = column->add_child(_mk_label("重 命 名 卡 组 预 设", 24, C_GOLD));
  title->set_align(HAlign::center);
  Label* which =
      column->add_child(_mk_label(fmt::format("{} · 预设 {}", side == "us" ? "美系卡组" : "俄系卡组", idx + 1), 14, C_DIM));
  which->set_align(HAlign::center);

  auto* field = column->add_child(std::make_unique<LineEdit>("RenameField"));
  field->set_max_length(PRESET_NAME_MAX);
  field->set_text(current);
  field->set_placeholder("输入预设名称（最多 18 字）");
  field->set_font_size(18);
  field->set_colors(C_TEXT, C_DIM);
  field->set_styles(_btn_style(FIELD_BG, C_GOLD_DIM), _btn_style(FIELD_BG, C_GOLD, 2.0f));
  field->set_custom_minimum_size({DIALOG_W, 44.0f});
  Label* note = column->add_child(_mk_label("可自定义每套预设的名称；三套预设独立保存卡组内容。", 13, C_DIM));
  note->set_align(HAlign::center);

  auto* buttons = add_passing(*column, std::make_unique<HBox>("RenameButtons"));
  buttons->set_separation(14.0f);
  buttons->set_alignment(BoxAlign::center);
  const auto save = [this, side, idx, field, on_saved] {
    rename_preset(side, idx, field->text());
    _snd("ui_ok", 0.5);
    _close_rename_dialog();
    if (on_saved) on_saved();
  };
  buttons->add_child(_mk_button("取 消", {150.0f, 44.0f}, 17, [this] { _close_rename_dialog(); }));
  Button* confirm = buttons->add_child(_mk_button("保 存", {150.0f, 44.0f}, 17, save));
  _make_primary_idle(*confirm);
  field->text_submitted.connect(this, [save](const std::string&) { save(); });

  UIMotion::fade_in(layer, 0.18);
  UIMotion::pop_in(panel, 0.26, 0.94f);
  if (tree()) tree()->start(this, _focus_rename_next_frame(Ref<LineEdit>(field)));
}

Task Menu::_focus_rename_next_frame(Ref<LineEdit> field) {
  co_await tree()->next_frame();
  LineEdit* line = field.get();
  if (!line || !line->is_inside_tree()) co_return;
  line->grab_focus();
  line->select_all();
}

void Menu::_close_rename_dialog() {
  if (!rename_modal) return;
  Control* layer = std::exchange(rename_modal, nullptr);
  layer->hide();
  _free_later(remove_child(layer));
}

}  // namespace quarn
