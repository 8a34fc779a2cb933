#pragma once

#include <array>
#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hud/hud_root.h"
#include "hud/support_selection.h"
#include "platform/ui/button.h"
#include "platform/ui/style_box.h"
#include "shell/shell_hud.h"

namespace quarn {

class BattleOrders;
class CanvasTexture;
class ColorRect;
class Control;
class CustomDraw;
class Font;
class Game;
class HBox;
class Label;
class MapData;
class Panel;
class Scroll;
class SoundService;
class VBox;
struct UnitType;

// The battle HUD: information panel, top row, selection panel, the deploy, fire-support and air side
// panels, fire-plot and tutorial panels, hint line, minimap, camera pad, and the pause and end
// overlays. It reads the battle only as `const Game&`, polled every 0.08 s, and changes it only through
// `BattleOrders`. One class split over hud_*.cpp by concern; it lays out in the 1280 x 720 reference
// space of the shell's UI layer.
class Hud : public ShellHud {
 public:
  static constexpr double POLL_S = 0.08;
  static constexpr double PANEL_REBUILD_S = 0.8;
  static constexpr double NOTICE_S = 2.6;

  Hud();
  ~Hud() override;

  // ---- The shell's seam (hud.cpp).
  void set_context(const HudContext& context) override;
  void play_enter_animation() override;
  bool handle_back() override;
  void open_pause_panel() override;
  void set_end_detail(std::string_view text) override;
  void retitle_buttons(std::string_view from, std::string_view to) override;
  void ready() override;

  // ---- References, set before the HUD enters the tree (all may be null).
  const Game* game = nullptr;
  BattleOrders* orders = nullptr;
  const Camera3D* camera = nullptr;
  const MapData* map_data = nullptr;
  HudRoot* main_node = nullptr;
  SoundService* audio = nullptr;
  // The packaged data folder, where the unit card images are.
  std::filesystem::path data_root;

  // ---- Own state.
  std::string notice_text;
  double notice_t = 0.0;
  bool end_shown = false;
  std::shared_ptr<const Font> font;
  SupportSelection sup_sel;
  double ui_tick = 0.0;
  double sup_ui_t = 0.0;
  double air_ui_t = 0.0;
  std::optional<int> _last_points_val;
  std::array<std::string, 2> _last_obj_texts;
  std::string _last_hint_text;
  bool tut_skipped = false;
  std::string _tut_last_text;

  // ---- Widgets, built by _build_ui and owned by the tree.
  Panel* info_panel = nullptr;
  VBox* info_column = nullptr;
  Label* title_label = nullptr;
  Label* time_label = nullptr;
  Label* points_label = nullptr;
  std::array<Label*, 2> obj_labels{};
  Label* buff_label = nullptr;
  Label* ew_label = nullptr;
  Button* menu_btn = nullptr;
  HBox* top_row = nullptr;
  Button* box_btn = nullptr;
  Button* share_btn = nullptr;
  Button* start_btn = nullptr;
  Button* deploy_btn = nullptr;
  Button* support_btn = nullptr;
  Button* air_btn = nullptr;
  Panel* sel_panel = nullptr;
  Label* sel_label = nullptr;
  HBox* action_row = nullptr;
  HBox* skill_row = nullptr;
  Panel* hint_bar = nullptr;
  Label* hint_label = nullptr;
  CustomDraw* minimap = nullptr;
  CustomDraw* cam_pad = nullptr;
  Button* cam_reset_btn = nullptr;
  Panel* deploy_panel = nullptr;
  Label* deploy_points_label = nullptr;
  Button* deploy_close_btn = nullptr;
  Scroll* deploy_scroll = nullptr;
  VBox* deploy_list = nullptr;
  Panel* support_panel = nullptr;
  Label* support_status_label = nullptr;
  Button* support_close_btn = nullptr;
  Scroll* support_scroll = nullptr;
  VBox* support_list = nullptr;
  Panel* air_panel = nullptr;
  Label* air_status_label = nullptr;
  Button* air_close_btn = nullptr;
  Scroll* air_scroll = nullptr;
  VBox* air_list = nullptr;
  Panel* support_plot_panel = nullptr;
  Label* support_plot_label = nullptr;
  Button* support_plot_confirm_btn = nullptr;
  Button* support_plot_cancel_btn = nullptr;
  Button* support_plot_abort_btn = nullptr;
  Panel* tut_panel = nullptr;
  Label* tut_title = nullptr;
  Label* tut_text = nullptr;
  Button* tut_next = nullptr;
  Button* tut_skip = nullptr;
  Button* tut_back = nullptr;
  ColorRect* pause_overlay = nullptr;
  Panel* pause_panel = nullptr;
  VBox* pause_column = nullptr;
  ColorRect* end_overlay = nullptr;
  Panel* end_panel = nullptr;
  VBox* end_column = nullptr;
  Label* end_title = nullptr;
  Label* end_detail = nullptr;
  Button* replay_btn = nullptr;

  // ---- Sounds, notices, styles and widget helpers (hud.cpp, hud_style.cpp).
  void _snd(std::string_view name, double volume = 1.0);
  void _flash(std::string_view text);
  std::unique_ptr<Label> _mk_label(std::string text, int size, Color color) const;
  void _style_button(Button& button, glm::vec2 min_size, int font_size);
  static StyleBox _panel_style();
  static StyleBox _btn_style(Color background, Color border, float border_width);
  void _update_top_button_styles();
  // A button's text and resting label colour, each changed only when it differs.
  static void _set_button_caption(Button& button, std::string_view text, Color label);

  // ---- Widget tree and motion (hud_build.cpp, hud_motion.cpp).
  void _build_ui();
  void _wire_panel_motion();
  void _on_panel_visibility_changed(Control& panel);
  void _animate_row_children(Control& container, int max_n, double step, double dur, float from_scale);

  // ---- Top row and overlays (hud_handlers.cpp).
  void _on_menu_button();
  void _on_pause_resume();
  void _on_replay();
  void _on_back_lobby();
  void _on_box_toggle();
  void _on_share_toggle();
  void _on_start_fight();
  void _on_cam_reset_pressed();

  // ---- Per-frame update, poll, top bar and hint line (hud_refresh.cpp).
  void process(double delta) override;
  void _poll();
  void _update_labels();
  void _update_top_bar();
  void _update_top_row();
  void _update_hint();
  int _own_air_threat_count() const;
  // Whether the fingers' table is empty (true without a root).
  bool _no_finger_down() const;

  // ---- End screen (hud_end.cpp).
  void _show_end_screen();
  std::string _support_after_action_text() const;

  // ---- Deploy panel and fortifications (hud_deploy.cpp).
  void _on_deploy_toggle();
  void _on_deploy_close();
  void _rebuild_deploy_list();
  void _refresh_deploy_buttons();
  void _on_deploy_pressed(const std::string& type_id);
  void _on_fort_pressed(const std::string& key);

  // ---- Fire-support and air panels: opening, closing and stepping back (hud_side_panels.cpp).
  void _on_support_toggle();
  void _on_support_close();
  void _rebuild_support_list(bool keep_scroll = true);
  void _on_support_back();
  void _on_support_abort();
  void _on_air_toggle();
  void _on_air_close();
  void _rebuild_air_list();

  // ---- Tutorial panel (hud_tutorial.cpp).
  void _update_tutorial_ui();
  void _on_tut_next();
  void _on_tut_skip();

 private:
  // hud_build.cpp
  Button* _add_button(Control& parent, std::string text, glm::vec2 min_size, int font_size,
                      void (Hud::*handler)());
  Panel* _build_side_panel(std::string title, Label*& status, Button*& close, Scroll*& scroll, VBox*& list,
                           void (Hud::*on_close)());
  void _build_overlays();
  void _apply_references();
  // hud_deploy.cpp
  std::string _deploy_unit_text(const UnitType& type, int copies, const std::string& ammo_tag) const;
  std::string _ammo_tag(const UnitType& type, std::string_view type_id) const;
  bool _unit_button_enabled(const UnitType& type, std::string_view type_id) const;
  std::shared_ptr<const CanvasTexture> _card_icon(const std::string& type_id);
  // hud_side_panels.cpp
  static void _clear_rows(Control& list);
  // Shows one side panel, hiding the other two, rebuilds its list and restyles the top row.
  void _open_side_panel(Panel& panel, bool keep_scroll = true);
  void _close_side_panel(Panel& panel);
  // A panel's "关闭": the click and the closing motion, the top row restyled once it is over.
  void _close_with_motion(Panel& panel);

  std::unique_ptr<HudRoot> own_root_;
  std::map<std::string, std::shared_ptr<const CanvasTexture>> card_icons_;
};

}  // namespace quarn
