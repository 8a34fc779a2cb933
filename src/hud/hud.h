#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/hud_root.h"
#include "platform/ref.h"
#include "hud/support_selection.h"
#include "hud/support_source.h"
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
class FlowBox;
class HBox;
class Label;
class MapData;
class Panel;
class Scroll;
class SoundService;
class Tooltip;
class Tween;
class VBox;
struct Aircraft;
struct FireMission;
struct InputEvent;
class OverlayProjector;
struct RangeRing;
struct SupportAssets;
struct Unit;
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
  // The map's picture under the minimap; none when the map names none or it does not load.
  std::shared_ptr<const CanvasTexture> minimap_tex;
  // The held camera pad button (-1 for none) and the time since it was last applied.
  int cam_btn_down = -1;
  double cam_hold_t = 0.0;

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
  FlowBox* action_row = nullptr;
  FlowBox* skill_row = nullptr;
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
  // Above everything: the tooltip of the button under the mouse.
  Tooltip* tooltip = nullptr;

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
  void _on_support_back();
  void _on_support_abort();

  // ---- Fire-support panel rows, handlers and the fire plot (hud_support.cpp).
  void _rebuild_support_list(bool keep_scroll = true);
  // The chosen source among the player team's current sources; none when it is not among them.
  std::optional<SupportSource> _sup_current_source(const SupportAssets& assets) const;
  void _sup_add_label(std::string text, int size, Color color);
  void _sup_add_quick_row(const std::string& kind, const std::string& id, int unit_nid,
                          const std::string& gun_kind, const std::vector<std::string>& munitions, bool disabled);
  void _on_sup_select(const std::string& kind, const std::string& id, int unit_nid, int serial);
  void _on_sup_mun(const std::string& mun);
  void _on_sup_mode(const std::string& mode);
  void _on_sup_quick(const std::string& kind, const std::string& id, int unit_nid, int serial,
                     const std::string& mun, const std::string& mode);
  void _on_sup_confirm();
  // The order button "火力任务" of a selected gun: the panel on that gun's detail view.
  void _on_unit_fire_mission(int unit_nid);
  void _update_support_plot_ui();
  void _on_support_plot_confirm();
  void _on_support_plot_replot();
  // The battle's unit of that nid, dead or alive; null for none (or no battle).
  const Unit* _unit_of_nid(int nid) const;
  // The same for a nid taken in the set-up of that serial: null once the battle has been set up again.
  const Unit* _unit_in_setup(int nid, int serial) const;
  std::vector<const Unit*> _units_in_setup(const std::vector<int>& nids, int serial) const;

  // ---- Selection readout, order and ability rows (hud_selection.cpp).
  std::string _last_sel_text;
  std::string action_sig;
  std::string air_action_sig;
  std::string skill_sig;
  int skill_uid = 0;  // nid of the unit the ability row shows
  std::map<std::string, Button*> skill_btns;
  // A new set-up of the battle: the choice of fire source, the signatures and the rows are dropped.
  void _forget_older_setup();
  void _update_selection();
  std::vector<const Unit*> _selected_units() const;
  std::string _units_readout(const std::vector<const Unit*>& units) const;
  std::string _unit_readout(const Unit& unit) const;
  std::string _action_signature(const std::vector<const Unit*>& units) const;
  void _refresh_action_buttons(const std::vector<const Unit*>& units);
  void _append_basic_orders(const std::vector<const Unit*>& units);
  Button* _add_action_btn(std::string caption, std::function<void()> press, float width = 118.0f);
  void _refresh_air_action_buttons(const Aircraft& plane);
  void _refresh_skill_buttons(const std::vector<const Unit*>& units);
  void _on_skill_pressed(const std::string& key, int serial);
  void _update_skill_cd();
  void _on_hold_toggle(const std::vector<int>& nids, int serial, bool on);
  void _on_stop_units(const std::vector<int>& nids, int serial);
  void _on_ew_mode_pressed(int nid, int serial, const std::string& mode);
  void _on_heli_rearm(int nid, int serial);
  void _on_radar_toggle(int nid, int serial);
  void _on_air_toggle();
  void _on_air_close();

  // ---- Air panel rows and handlers (hud_air.cpp).
  void _rebuild_air_list();
  void _air_add_label(std::string text, int size, Color color);
  // "返航中" while returning, else "进入/作战".
  static std::string _air_state_text(const Aircraft& plane);
  // Whether the player sees the aircraft (the one rule of air_visible.h).
  bool _air_visible(const Aircraft& plane) const;
  std::vector<const Aircraft*> _visible_enemy_aircraft() const;
  void _on_air_launch(const std::string& type_id, const std::string& loadout_id);
  void _on_air_select(const std::string& aircraft_id);
  void _on_air_rtb(const std::string& aircraft_id);
  void _on_air_rtb_selected();
  void _on_air_deselect();

  // ---- Minimap (hud_minimap.cpp).
  static constexpr double MINIMAP_NO_MAP_SIZE = 20000.0;
  static constexpr double MINIMAP_FOCUS_EDGE = 50.0;
  void _load_minimap_texture();
  void _draw_minimap(Canvas& canvas);
  void _on_minimap_input(const InputEvent& event);
  // Moves the camera target to the map point under a minimap pixel, 50 m inside the map.
  void _minimap_focus(glm::vec2 at);
  // The map's side in metres (20000 without map data) and the minimap's in pixels, each at least 1.
  double _minimap_map_size() const;
  double _minimap_side() const;
  // The unit while it is one of this battle's live units; null otherwise (emitters, missile targets).
  const Unit* _live_unit(const Unit* unit) const;
  // Own and allied jammers always; an enemy one while it is spotted or revealed.
  bool _jammer_shown(const Unit& unit) const;

  // ---- Drawing over the battlefield (hud_overlay.cpp, hud_overlay_rings.cpp).
  // Recorded anew every frame; nothing without the battle, the camera or the map data.
  void draw(Canvas& canvas) override;
  void _draw_overlay(Canvas& canvas);
  // The map's height with the point first clamped into the map.
  double _safe_ground_y(double x, double z) const;
  // The rings around selected units and jammers this frame, in drawing order.
  std::vector<RangeRing> _range_rings() const;
  // Supply circles show for a selected own gun or helicopter, or an armed request from an on-map gun.
  bool _supply_circles_shown() const;

  // ---- Camera pad (hud_campad.cpp).
  static constexpr double CAM_REPEAT_S = 0.12;
  // The pad button under a point in pad pixels, -1 for none.
  static int _campad_hit(glm::vec2 at);
  void _on_campad_input(const InputEvent& event);
  // The held button's repeat, run every frame.
  void _campad_step(double delta);
  void _draw_campad(Canvas& canvas);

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
  // hud_support.cpp
  void _build_support_detail(const SupportSource& source);
  void _build_support_sources(const SupportAssets& assets, const std::vector<const FireMission*>& missions);
  void _request_fire(const std::string& kind, const std::string& id, int unit_nid, int serial,
                     const std::string& mun, const std::string& mode);
  // hud_side_panels.cpp
  static void _clear_rows(Control& list);
  // A side panel list's wrapped label, row of buttons, and a button of such a row.
  Label* _add_list_label(VBox& list, std::string text, int size, Color color);
  FlowBox* _add_list_row(VBox& list);
  Button* _add_row_button(Control& row, std::string text);
  // Puts the scroll offset back at the end of the frame, once the rebuilt rows are laid out.
  void _restore_scroll_later(Scroll& scroll, float offset);
  // Shows one side panel, hiding the other two, rebuilds its list and restyles the top row.
  void _open_side_panel(Panel& panel, bool keep_scroll = true);
  void _close_side_panel(Panel& panel);
  // A panel's "关闭": the click and the closing motion, the top row restyled once it is over.
  void _close_with_motion(Panel& panel);

  // hud_overlay.cpp
  void _draw_unit_markers(Canvas& canvas, const OverlayProjector& view) const;
  void _draw_aircraft(Canvas& canvas, const OverlayProjector& view, double t) const;
  void _draw_heli_countermeasures(Canvas& canvas, const OverlayProjector& view, double t) const;
  void _draw_missiles(Canvas& canvas, const OverlayProjector& view) const;
  void _draw_fire_plot(Canvas& canvas, const OverlayProjector& view) const;
  void _draw_support_marks(Canvas& canvas, const OverlayProjector& view) const;
  void _draw_ordnance(Canvas& canvas, const OverlayProjector& view) const;
  // hud_overlay_rings.cpp
  void _draw_rings(Canvas& canvas, const OverlayProjector& view) const;
  // A ground circle of `segments` segments, each point at its ground height + 6 m; left out whole
  // when any point is behind the camera.
  void _draw_ground_circle(Canvas& canvas, const OverlayProjector& view, double x, double z, double r,
                           int segments, Color color, float width) const;

  // hud_selection.cpp
  void _move_sel_top(float top);
  void _rebuild_action_row_now();

  std::unique_ptr<HudRoot> own_root_;
  std::filesystem::path minimap_tex_path_;
  bool cam_press_frame_ = false;
  int seen_setup_ = 0;
  float sel_top_target_ = 160.0f;
  Ref<Tween> sel_tween_;
  std::map<std::string, std::shared_ptr<const CanvasTexture>> card_icons_;
};

}  // namespace quarn
