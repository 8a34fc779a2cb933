#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/task.h"
#include "platform/ui/button.h"
#include "platform/ui/style_box.h"
#include "shell/map_picker.h"
#include "shell/shell_menu.h"
#include "sim/deck.h"

namespace quarn {

class CanvasTexture;
class Control;
class Font;
class HBox;
class HSlider;
class Label;
class LineEdit;
class MapData;
class MenuRoot;
class MenuSound;
class Panel;
class PrematchScreen;
class Scroll;
class TextureRect;
class VBox;

// The main menu: lobby, tactical centre, deployment briefing, mode choice, settings, battlefield choice
// and codex, shown between battles. It keeps copies of its settings, loaded once when it starts, and
// saves them whole into the settings file at every change. One class split over menu_*.cpp by concern;
// it lays out in the 1280 x 720 reference space of the shell's UI layer.
class Menu : public ShellMenu {
 public:
  static constexpr std::string_view VERSION_TEXT = "Quarn 版 v1.8.2-beta";
  using PickerMaker = std::function<std::unique_ptr<MapPicker>()>;

  // `make_picker` makes the world map of the battlefield choice; empty: the choice shows no map.
  explicit Menu(PickerMaker make_picker = {});
  ~Menu() override;

  // ---- The shell's seam (menu.cpp).
  void set_context(const MenuContext& context) override;
  std::string screen() const override { return screen_; }
  void show_screen(const std::string& name) override { _show_screen(name); }
  bool handle_back() override;
  void ready() override;
  // The references without the shell (tests): none of them is owned; each may be null. Before the
  // menu enters the tree.
  void set_references(const MapData* map, MenuRoot* root, MenuSound* sound);

  // ---- References.
  const MapData* map_data = nullptr;
  MenuRoot* main_node = nullptr;
  MenuSound* audio = nullptr;
  // The packaged data folder, where the pictures are.
  std::filesystem::path data_root;
  std::shared_ptr<const Font> font;

  // ---- State read by the shell and the check runs.
  bool sound_on = true;
  std::string side_choice = "us";
  std::string map_id = "manhattan";

  // ---- Setting copies.
  bool share_on = false;
  std::string ai_diff = "normal";
  // The time preset of the current map, whichever map that is.
  std::string manhattan_time = "golden";
  std::string art_fx = "balanced";
  std::string color_preset = "film";
  bool shake_on = true;

  // ---- Navigation (menu.cpp).
  std::string _sub_back_to = "main";
  bool _map_from_deploy = false;
  Control* mode_overlay = nullptr;
  void _show_screen(const std::string& name);
  void _open_sub(const std::string& target);

  // ---- Settings file access (menu_settings_file.cpp).
  void _load_settings();
  void _save_settings();
  void _apply_settings();

  // ---- Widget functions (menu_style.cpp).
  static StyleBox _panel_style(float alpha = 0.9f);
  static StyleBox _btn_style(Color bg, Color border, float width = 1.0f);
  // The primary look's idle box: dark gold under a 2 px gold edge.
  static StyleBox _primary_style();
  void _style_button(Button& button, glm::vec2 size = {140.0f, 44.0f}, int font_size = 17) const;
  std::unique_ptr<Label> _mk_label(std::string text, int font_size, Color color) const;
  std::unique_ptr<Button> _mk_button(std::string text, glm::vec2 size, int font_size, std::function<void()> action);
  void _clear_children(Control& container);
  // The two shared looks.
  static void _make_primary(Button& button);
  // The primary look's text colour and idle box only.
  static void _make_primary_idle(Button& button);
  static void _style_choice(Button& button, bool chosen);
  // The rows of choice buttons, restyled for the chosen value.
  static void _restyle_choices(const std::map<std::string, Button*>& row, std::string_view chosen);
  // A packaged picture, loaded once per menu; none when the file is missing or unreadable.
  std::shared_ptr<const CanvasTexture> _picture(const std::filesystem::path& relative);

  // ---- Lobby, side panels, mode choice, background (menu_lobby.cpp).
  Control* bg_rect = nullptr;
  TextureRect* bg_image = nullptr;
  Control* main_panel = nullptr;
  Button* map_btn = nullptr;
  TextureRect* chip_thumb = nullptr;
  Label* chip_name = nullptr;
  Label* chip_en = nullptr;
  Panel* aux_panel = nullptr;
  VBox* aux_box = nullptr;
  // The briefing's controls, dropped on every visit.
  TextureRect* deploy_thumb = nullptr;
  Label* deploy_name = nullptr;
  Label* deploy_en = nullptr;
  Label* deploy_objs = nullptr;
  Button* deploy_map_btn = nullptr;
  Button* side_us_btn = nullptr;
  Button* side_ru_btn = nullptr;
  Label* faction_label = nullptr;
  Label* goal_label = nullptr;
  void _build_main();
  void _refresh_map_ui();
  void _refresh_side_ui();
  void _choose_side(const std::string& side);
  void _open_more();
  void _open_deploy();
  void _open_mode_select();
  void _close_mode_select();
  void _on_mode_ai();
  void _on_mode_match();
  void _update_menu_bg();

  // ---- Pre-match screen hand-off (menu_prematch.cpp).
  PrematchScreen* prematch = nullptr;
  // The briefing's enter button.
  void _on_start();
  // The AI mode and _on_start: the battlefield choice while no map is chosen, else the pre-match screen.
  void _open_prematch();
  void _ensure_prematch();
  // Hands the battle to the root: the slot's side and the map's team sides.
  void _prematch_start(const std::string& side, int preset_idx);

  // ---- Sub panel: settings (menu_settings.cpp) and codex (menu_codex.cpp).
  Panel* sub_panel = nullptr;
  Label* sub_title = nullptr;
  HBox* sub_actions = nullptr;
  Control* sub_body = nullptr;
  Button* sound_btn = nullptr;
  Button* shake_btn = nullptr;
  Button* share_btn_setting = nullptr;
  std::map<std::string, Button*> ai_btns;
  std::map<std::string, Button*> manhattan_time_btns;
  std::map<std::string, Button*> art_fx_btns;
  std::map<std::string, Button*> color_preset_btns;
  std::map<std::string, HSlider*> vol_sliders;
  std::map<std::string, Label*> vol_labels;
  VBox* settings_box = nullptr;
  VBox* codex_list = nullptr;
  void _open_settings();
  void _toggle_sound();
  void _toggle_shake_setting();
  void _toggle_share_setting();
  void _set_ai_diff(const std::string& value);
  void _set_manhattan_time(const std::string& value);
  void _set_art_fx(const std::string& value);
  void _set_color_preset(const std::string& value);
  void _on_volume_changed(double value, const std::string& key);
  // Stores the volumes once after slider changes: at the end of a drag and when the screen is left.
  void _save_volumes();
  void _apply_slice_style_live();
  void _open_codex();

  // ---- Deck editor (menu_deck.cpp) and the rename dialog (menu_rename.cpp).
  std::string deck_side = "us";
  int deck_preset_idx = 0;
  // The edited copy of the edited preset's deck.
  Deck deck;
  std::array<Button*, 3> preset_bar_btns{};
  Label* deck_points_label = nullptr;
  Scroll* deck_scroll = nullptr;
  VBox* deck_list = nullptr;
  Control* rename_modal = nullptr;
  void _open_deck_editor();
  void _switch_deck_side(const std::string& side);
  void _switch_deck_preset(int idx);
  void _reset_deck();
  void _close_deck();
  void _on_bump(const std::string& unit_id, int delta);
  void _on_ammo_cycle(const std::string& unit_id);
  void _on_rounds(const std::string& unit_id, int delta);
  void _open_deck_rename();
  void _build_deck_ui(bool keep_scroll);
  void _update_deck_header();
  void _refresh_preset_bar();
  void _save_current_deck();
  void _load_deck_for_side();
  void _on_deck_renamed();
  // The deck rules' view of the map data's roster (empty without map data).
  RosterView _roster() const;
  // Opens the rename dialog for preset idx of a side; `on_saved` runs after a save.
  void show_rename_preset_dialog(const std::string& side, int idx, std::function<void()> on_saved);
  void _close_rename_dialog();

  // ---- Battlefield choice (menu_map_screen.cpp).
  Control* map_screen = nullptr;
  MapPicker* map_view = nullptr;
  Button* map_back_btn = nullptr;
  Button* map_reset_btn = nullptr;
  Panel* map_info_card = nullptr;
  Label* map_info_title = nullptr;
  Label* map_info_en = nullptr;
  Label* map_info_desc = nullptr;
  Label* map_info_hint = nullptr;
  Button* map_confirm_btn = nullptr;
  std::string map_sel_id;
  void _build_map_screen();
  void _open_map_select();
  void _on_map_city_clicked(const std::string& id);
  void _on_map_back();
  void _clear_map_selection();
  void _update_map_info_panel();
  void _animate_map_info_card(bool enabled);
  void _confirm_map_selection();
  void _choose_map(const std::string& id);

 private:
  void _start();
  void _build_shades();
  void _build_sub_panel();
  void _build_aux_panel();
  // The sub panel emptied under a new title; with its back button unless the screen brings its own.
  void _open_sub_frame(std::string_view title, bool with_back = true);
  void _add_deck_category(const DeckCategory& category);
  void _add_deck_row(const UnitType& type);
  void _pop_in_deck_rows(int count, float from_scale, double step, double delay);
  Task _restore_deck_scroll_next_frame(float offset, int rebuild);
  Task _focus_rename_next_frame(Ref<LineEdit> field);
  void _play_screen_motion(const std::string& name, const std::string& previous);
  Task _screen_motion_next_frame(std::string name, std::string previous, int visit);
  void _snd(std::string_view name, double volume);
  void _free_later(std::unique_ptr<Node> node);
  // The names of the map's first two objectives, with their stand-ins.
  std::array<std::string, 2> _objective_names() const;
  // Each on/off button of the settings screen.
  void _label_switch(Button& button, bool on);
  // A choice row of the settings screen: its label and one button per (text, value).
  void _add_choice_row(std::string_view label, std::span<const std::pair<std::string_view, std::string_view>> choices,
                       std::string_view chosen, std::map<std::string, Button*>& refs,
                       void (Menu::*setter)(const std::string&));
  Button* _add_switch_row(std::string_view label, float label_width, bool on, void (Menu::*toggle)());
  void _add_volume_row(std::string_view label, const std::string& key);
  Control* _add_settings_row(std::string_view label, float label_width);

  PickerMaker make_picker_;
  std::unique_ptr<MenuRoot> own_root_;
  std::unique_ptr<MenuSound> own_sound_;
  std::map<std::filesystem::path, std::shared_ptr<const CanvasTexture>> pictures_;
  // Rows taken out by _clear_children, freed at the end of the frame.
  std::vector<std::unique_ptr<Node>> detached_;
  std::string screen_ = "main";
  // Counts list rebuilds, so that a scroll restored one frame later goes to the newest list only.
  int deck_rebuilds_ = 0;
  // Counts screen changes, so that a motion asked for one frame later knows whether its screen still shows.
  int visits_ = 0;
  bool volumes_unsaved_ = false;
  bool has_references_ = false;
  bool started_ = false;
};

}  // namespace quarn
