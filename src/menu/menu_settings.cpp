// The settings screen: sound and camera switches, the four volumes, shared control, the computer's
// difficulty and the look of the current map; each change is saved at once and, for the look, applied
// to the running world. Below the rows: the help paragraph, the tutorial line and the manual.

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <utility>

#include "shell/boot_palette.h"
#include "menu/menu.h"
#include "menu/menu_help_texts.h"
#include "menu/menu_root.h"
#include "menu/menu_sound.h"
#include "platform/ui/h_slider.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "shell/city_info.h"
#include "shell/shell_world.h"
#include "shell/ui_motion.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

using Choice = std::pair<std::string_view, std::string_view>;
constexpr std::array<Choice, 3> AI_CHOICES{{{"简单", "easy"}, {"普通", "normal"}, {"困难", "hard"}}};
constexpr std::array<Choice, 3> TIME_CHOICES{{{"金色午后", "golden"}, {"霓虹夜", "night"}, {"终夜", "terminal"}}};
constexpr std::array<Choice, 3> ART_CHOICES{{{"电影", "full"}, {"均衡", "balanced"}, {"性能", "lite"}}};
constexpr std::array<Choice, 7> COLOR_CHOICES{{{"写实", "film"},
                                               {"原片", "original"},
                                               {"暖阳", "warm"},
                                               {"冷峻", "cool"},
                                               {"黑白", "noir"},
                                               {"霓虹", "vivid"},
                                               {"黑金", "gold"}}};
constexpr float LABEL_W = 200.0f;
constexpr float SHARE_LABEL_W = 260.0f;
constexpr double SLIDER_WITHOUT_SOUND = 80.0;
// The on/off colours of the menu's palette, beside the boot palette's gold and text colours.
constexpr Color C_ALLY{0x66 / 255.0f, 0xff / 255.0f, 0x88 / 255.0f, 1.0f};
constexpr Color C_ENEMY{0xff / 255.0f, 0x5a / 255.0f, 0x5a / 255.0f, 1.0f};

// A value of the setting's list, else its default.
std::string accepted(const std::string& value, const ChoiceSetting& setting) {
  return setting.accepts(value) ? value : std::string(setting.fallback);
}

}  // namespace

void Menu::_open_settings() {
  _open_sub_frame("设置");
  sound_btn = shake_btn = share_btn_setting = nullptr;
  ai_btns.clear();
  manhattan_time_btns.clear();
  art_fx_btns.clear();
  color_preset_btns.clear();
  vol_sliders.clear();
  vol_labels.clear();

  auto* area = sub_body->add_child(std::make_unique<Scroll>("SettingsScroll"));
  area->set_anchors_preset(AnchorPreset::full_rect);
  settings_box = area->add_child(std::make_unique<VBox>("SettingsBox"));
  settings_box->set_mouse_filter(MouseFilter::Ignore);
  settings_box->set_separation(10.0f);

  sound_btn = _add_switch_row("音效", LABEL_W, sound_on, &Menu::_toggle_sound);
  shake_btn = _add_switch_row("镜头震动", LABEL_W, shake_on, &Menu::_toggle_shake_setting);
  _add_volume_row("主音量", "master");
  _add_volume_row("音乐", "music");
  _add_volume_row("音效", "sfx");
  _add_volume_row("环境音", "ambience");
  share_btn_setting = _add_switch_row("盟友共享控制权（仅攻方）", SHARE_LABEL_W, share_on, &Menu::_toggle_share_setting);
  _add_choice_row("AI 难度", AI_CHOICES, ai_diff, ai_btns, &Menu::_set_ai_diff);
  _add_choice_row("当前地图时段", TIME_CHOICES, manhattan_time, manhattan_time_btns, &Menu::_set_manhattan_time);
  _add_choice_row("美术特效", ART_CHOICES, art_fx, art_fx_btns, &Menu::_set_art_fx);
  _add_choice_row("调色预设", COLOR_CHOICES, color_preset, color_preset_btns, &Menu::_set_color_preset);

  const auto add_help = [this](std::string text) {
    Label* help = settings_box->add_child(_mk_label(std::move(text), 14, C_DIM));
    help->set_autowrap(true);
    help->set_line_spacing(4.0f);
  };
  add_help(std::string(SETTINGS_HELP));
  add_help(std::string("新手教程：") + (read_setting(read_settings(), SETTING_TUTORIAL_DONE)
                                          ? "已完成（可在主菜单重新进入）"
                                          : "尚未完成（主菜单 → 新手教程）"));
  add_help(std::string(MANUAL_TEXT));
  UIMotion::stagger_in(settings_box, 10, 0.025, 0.2, 0.97f, 0.05);
}

Control* Menu::_add_settings_row(std::string_view label, float label_width) {
  auto* row = settings_box->add_child(std::make_unique<HBox>("SettingsRow"));
  row->set_mouse_filter(MouseFilter::Ignore);
  row->set_separation(8.0f);
  Label* caption = row->add_child(_mk_label(std::string(label), 17, C_TEXT));
  caption->set_custom_minimum_size({label_width, 40.0f});
  caption->set_vertical_align(VAlign::center);
  return row;
}

Button* Menu::_add_switch_row(std::string_view label, float label_width, bool on, void (Menu::*toggle)()) {
  Control* row = _add_settings_row(label, label_width);
  Button* button = row->add_child(_mk_button("", {96.0f, 40.0f}, 17, [this, toggle] { (this->*toggle)(); }));
  _label_switch(*button, on);
  return button;
}

void Menu::_label_switch(Button& button, bool on) {
  button.set_text(on ? "开" : "关");
  ButtonLook look = button.look();
  look.text_normal = on ? C_ALLY : C_ENEMY;
  button.set_look(look);
}

void Menu::_add_choice_row(std::string_view label, std::span<const Choice> choices, std::string_view chosen,
                           std::map<std::string, Button*>& refs, void (Menu::*setter)(const std::string&)) {
  Control* row = _add_settings_row(label, LABEL_W);
  for (const auto& [text, value] : choices) {
    const std::string kept(value);
    Button* button = row->add_child(
        _mk_button(std::string(text), {104.0f, 40.0f}, 16, [this, setter, kept] { (this->*setter)(kept); }));
    refs[kept] = button;
  }
  _restyle_choices(refs, chosen);
}

void Menu::_add_volume_row(std::string_view label, const std::string& key) {
  Control* row = _add_settings_row(label, LABEL_W);
  auto* slider = row->add_child(std::make_unique<HSlider>("Volume"));
  slider->set_custom_minimum_size({420.0f, 40.0f});
  StyleBox track;
  track.bg_color = {0.08f, 0.09f, 0.1f, 0.92f};
  track.border_color = C_GOLD_DIM;
  track.border_width = 1.0f;
  track.corner_radius = 3.0f;
  StyleBox fill;
  fill.bg_color = C_GOLD.with_alpha(0.8f);
  fill.corner_radius = 3.0f;
  slider->set_looks(track, fill, C_GOLD_BRIGHT, 9.0f);
  slider->set_range(0.0, 100.0, 1.0);
  const std::optional<double> volume = audio ? audio->volume(key) : std::nullopt;
  const double start = volume ? std::round(*volume * 100.0) : SLIDER_WITHOUT_SOUND;
  slider->set_value_no_signal(start);
  Label* percent = row->add_child(_mk_label(fmt::format("{}%", static_cast<int>(start)), 16, C_TEXT));
  percent->set_custom_minimum_size({64.0f, 40.0f});
  percent->set_vertical_align(VAlign::center);
  slider->value_changed.connect(this, [this, key](double value) { _on_volume_changed(value, key); });
  slider->drag_ended.connect(this, [this] { _save_volumes(); });
  vol_sliders[key] = slider;
  vol_labels[key] = percent;
}

void Menu::_toggle_sound() {
  sound_on = !sound_on;
  _save_settings();
  _apply_settings();
  // After the switch: turning sound on is heard here, turning it off by the button's own click before.
  _snd("ui_click", 0.5);
  if (sound_btn) _label_switch(*sound_btn, sound_on);
}

void Menu::_toggle_shake_setting() {
  shake_on = !shake_on;
  _save_settings();
  if (shake_btn) _label_switch(*shake_btn, shake_on);
  if (main_node) main_node->set_shake_enabled(shake_on);
  _snd("ui_click", 0.45);
}

void Menu::_toggle_share_setting() {
  share_on = !share_on;
  _save_settings();
  if (share_btn_setting) _label_switch(*share_btn_setting, share_on);
}

void Menu::_set_ai_diff(const std::string& value) {
  ai_diff = accepted(value, SETTING_AI_DIFF);
  _save_settings();
  _restyle_choices(ai_btns, ai_diff);
  _snd("ui_click", 0.45);
}

void Menu::_set_manhattan_time(const std::string& value) {
  const ChoiceSetting time_setting{"", DEFAULT_TIME_PRESET, TIME_PRESET_VALUES};
  manhattan_time = accepted(value, time_setting);
  _save_settings();
  _restyle_choices(manhattan_time_btns, manhattan_time);
  _update_menu_bg();
  _snd("ui_click", 0.45);
  _apply_slice_style_live();
}

void Menu::_set_art_fx(const std::string& value) {
  art_fx = accepted(value, SETTING_ART_FX);
  _save_settings();
  _restyle_choices(art_fx_btns, art_fx);
  _snd("ui_click", 0.45);
  _apply_slice_style_live();
}

void Menu::_set_color_preset(const std::string& value) {
  color_preset = accepted(value, SETTING_COLOR_PRESET);
  _save_settings();
  _restyle_choices(color_preset_btns, color_preset);
  _snd("ui_click", 0.45);
  _apply_slice_style_live();
}

void Menu::_on_volume_changed(double value, const std::string& key) {
  if (audio) audio->set_volume(key, value / 100.0);
  volumes_unsaved_ = true;
  // A change outside a drag is the whole change; a drag is saved when it ends.
  const auto slider = vol_sliders.find(key);
  if (slider == vol_sliders.end() || !slider->second->dragging()) _save_volumes();
  if (const auto label = vol_labels.find(key); label != vol_labels.end()) {
    label->second->set_text(fmt::format("{}%", std::lround(value)));
  }
}

void Menu::_save_volumes() {
  if (!volumes_unsaved_) return;
  volumes_unsaved_ = false;
  if (audio) audio->save_volumes();
}

void Menu::_apply_slice_style_live() {
  ShellWorld* world = main_node ? main_node->world() : nullptr;
  if (!world || !world->map_data || !find_city_info(world->map_data->map_id)) return;
  world->apply_time_preset(manhattan_time);
  main_node->apply_post_fx(world->style_keys());
  if (audio) audio->update_ambience(world->map_data->map_id, manhattan_time);
}

}  // namespace quarn
