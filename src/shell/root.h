#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_util.h"
#include "platform/ref.h"
#include "platform/render/node3d.h"
#include "platform/task.h"
#include "shell/battlefield_picks.h"
#include "shell/map_load.h"
#include "shell/shell_parts.h"
#include "shell/start_options.h"
#include "sim/battle_services.h"
#include "sim/map_meta.h"

namespace quarn {

class ArmsFactory;
class BattleOrders;
class Camera3D;
class CanvasLayer;
class ColorRect;
class CoverGrid;
class Game;
class Label;
class MapData;
class Material;
class NoticeDialog;
class Panel;
class SoundNode;
struct Aircraft;
struct Unit;

// What the root asks of the frame painter: the 3D render scale and the full-screen post pass.
struct ScreenSettings {
  float render_scale = 1.0f;
  std::shared_ptr<Material> post_material;
  bool post_visible = false;
};

// The root object of the game's only scene ("main"): it creates every other long-lived object, hands
// each the references it needs, owns them until the scene is reloaded, drives the battle every frame
// and runs the match flow. Restart, return to the menu and a change of map reload the scene; the
// process-wide `Statics` carry what the next root must know. Its code is split over root_*.cpp by
// concern.
class Root : public Node3D, public RootService {
 public:
  static constexpr std::array<std::string_view, 3> MAP_IDS = {"manhattan", "tokyo", "sanfrancisco"};
  static constexpr int APP_VERSION_CODE = 65;
  static constexpr double BATTLE_INTRO_DUR = 1.8;
  static constexpr double MIN_LOADING_S = 2.4;

  // Kept across scene reloads; all empty when the program starts.
  struct Statics {
    std::string auto_start_side;
    bool splash_shown = false;
    bool skip_boot_splash = false;
    std::optional<Json> pending_online_match;
    std::vector<std::string> persistent_team_sides;
    bool update_shown = false;
  };
  static Statics& statics();

  // One stage of the boot loading as the loading screen was told it (tests read the record).
  struct BootProgress {
    double value = 0.0;
    std::string text;
    std::uint64_t frame = 0;
  };

  Root(const ShellParts& parts, ScreenSettings& screen, StartOptions options);
  ~Root() override;

  // ---- Start-up, map and assembly (root.cpp, root_boot.cpp, root_assembly.cpp).
  void ready() override;
  static std::string _city_name_of(std::string_view id);
  static std::string _resolved_map_id();
  static bool is_map_selected();
  // One of MAP_IDS whose map file is packaged.
  static bool map_packaged(std::string_view id);
  void change_map(std::string_view id);
  void _apply_map_camera_key(const std::optional<MapCamera>& record, double fallback_dist);
  void _install_post_fx(const ShellWorldStyle& style);
  void _apply_post_fx(const ShellWorldStyle& style);
  void _apply_menu_render_state();
  void _setup_vfx();
  void _init_audio_state();
  void _ensure_net();
  void _on_boot_map_chosen(const std::string& id);

  // ---- Frame driver and match flow (root_frame.cpp).
  void process(double delta) override;
  void start_battle(std::string_view side = "us");
  void start_tutorial();
  void restart_battle();
  void return_to_menu();
  bool offers_result_cinematic() const override { return true; }
  void play_result_cinematic(bool win) override;
  void _handle_back_request();
  void _set_menu_camera();
  void close_request() override;
  void back_request() override;
  void unhandled_input(InputEvent& event) override;

  // ---- Online match hand-over and status (root_online.cpp).
  void open_online_lobby(std::string_view action = "");
  void start_online_match(const Json& match);
  void _consume_pending_online();
  void _on_net_ws(const Json& message);
  void _on_online_ui_closed();
  void _begin_online_match(const Json& match);
  void _update_online_status();
  void _online_after_end();
  void _retitle_online_hud();

  // ---- Announcements and update prompt (root_notices.cpp).
  void _fetch_app_notices();
  void open_announcements();
  void _handle_app_notices(const Json& announcements, const Json& update);
  void _show_update_dialog(const Json& update);
  void _show_notice_dialog_simple(std::string_view title, std::string_view body);
  void _show_announcements_dialog(const Json& announcements, bool mark_seen);
  void _do_update_download(const Json& update);
  // The address the update is downloaded from: a path joined to the game server's address, or an https
  // address on that server; nothing for any other link.
  static std::optional<std::string> _update_link(std::string_view apk_url, std::string_view base_url);
  static std::filesystem::path _seen_notices_path();
  static std::vector<long long> _load_seen_notices();
  static void _save_seen_notices(const std::vector<long long>& ids);
  // An ISO time in UTC as local "year-month-day hour:minute"; anything else as it came.
  static std::string _notice_fmt_time(std::string_view iso, int utc_offset_minutes);

  // ---- Orbit camera (root_camera.cpp).
  void _update_camera();
  void add_camera_shake(double amp, double dur);
  void _decay_shake(double delta);
  void _clamp_camera_target();
  void pan_camera(double dx, double dy);
  void set_camera_focus(double x, double z);
  void reset_camera_view();
  void cam_zoom(int step = 1);
  void cam_rotate(double delta_angle);
  void cam_pitch_by(double delta_angle);
  void cam_apply_btn(int idx);

  // ---- Gestures and tap dispatch (root_input.cpp).
  void _long_press_step();
  void _handle_tap(glm::vec2 screen);
  void _finish_box_select();
  std::optional<GroundPoint> _ground_point(glm::vec2 screen) const;
  const Unit* _unit_at_screen(glm::vec2 screen) const;
  const Aircraft* _air_at_screen(glm::vec2 screen) const;
  // Fingers now down, by index, with their latest positions (the tree's table, which every release
  // clears, whoever takes it).
  const std::map<int, glm::vec2>& touches() const;

  // ---- Owned objects, in the order of assembly; null until made.
  std::unique_ptr<MapData> map_data;
  std::unique_ptr<CoverGrid> cover;
  ShellWorld* world = nullptr;
  std::shared_ptr<Material> post_mat;
  std::unique_ptr<Game> game;
  // Where taps and box selections send their orders: the battle (a recording stand-in in tests).
  BattleOrders* orders = nullptr;
  SoundNode* audio = nullptr;
  Camera3D* camera = nullptr;
  ShellEffects* vfx = nullptr;
  CanvasLayer* ui_layer = nullptr;
  ShellHud* hud = nullptr;
  ShellMenu* menu = nullptr;
  ShellNet* net = nullptr;
  ShellLobby* online_ui = nullptr;

  // ---- Scene state.
  std::string map_choice = "manhattan";
  bool menu_active = false;
  bool simtest = false;
  bool shake_enabled = true;
  std::vector<std::string> match_team_sides;
  bool world_match_mode = false;
  std::string current_side = "us";

  // ---- Online match.
  bool online_active = false;
  bool online_report_done = false;
  bool online_end_handled = false;
  double online_end_refresh_t = -1.0;
  int online_rating_before = 0;
  std::string online_peer_msg;
  Panel* online_status_panel = nullptr;
  Label* online_status_label = nullptr;
  // How often the strip's text was written (it is written only when it changes).
  int online_status_writes = 0;

  // ---- Notices: the server's last answers and the one dialog now open.
  Json cached_announcements = Json::array();
  Json cached_update = Json::object();
  NoticeDialog* notice_overlay = nullptr;

  // ---- Battle intro and result cinematic.
  double battle_intro_t = 0.0;
  double battle_intro_dur = BATTLE_INTRO_DUR;
  bool result_cine_on = false;
  double result_cine_t = 0.0;
  bool result_win = false;
  CanvasLayer* result_layer = nullptr;
  ColorRect* result_top = nullptr;
  ColorRect* result_bottom = nullptr;
  Label* result_title = nullptr;
  Label* result_sub = nullptr;

  // ---- Orbit camera parameters and shake.
  double cam_tx = 9800.0;
  double cam_tz = 11800.0;
  double cam_dist = 1500.0;
  double cam_yaw = 0.7853981633974483;
  double cam_pitch = 0.3 * 3.141592653589793;
  double shake_t = 0.0;
  double shake_dur = 0.01;
  double shake_amp = 0.0;

  // ---- Gesture state.
  glm::vec2 touch_start{0.0f};
  double touch_start_ms = 0.0;
  bool touch_moved = false;
  bool tap_candidate = false;
  bool single_blocked = false;
  double _two_prev_dist = 0.0;
  double _two_prev_angle = 0.0;
  glm::vec2 _two_prev_mid{0.0f};
  bool box_mode = false;
  bool box_armed = false;
  bool box_active = false;
  glm::vec2 box_start{0.0f};
  glm::vec2 box_end{0.0f};
  bool mouse_down = false;
  glm::vec2 mouse_start{0.0f};
  bool mouse_moved = false;

  // ---- Boot state.
  bool _splash_active = false;
  bool _boot_flow_running = false;
  bool _boot_loading_started = false;
  Ref<SplashScreen> _splash;
  // The splash check: its time stamps (program seconds; 0 = not yet) and whether it is finishing.
  bool _splash_finishing = false;
  bool _splash_test = false;
  double _splash_t0 = 0.0;
  double _splash_anim_done_at = 0.0;
  double _splash_loaded_at = 0.0;
  Ref<CanvasLayer> _boot_layer;
  Ref<LoadingScreen> _boot_ui;
  // Every progress step of the boot loading, in order, and the main-thread time of its stages.
  std::vector<BootProgress> boot_progress;
  std::vector<std::pair<std::string, double>> boot_times;

  const StartOptions& options() const { return options_; }
  const ShellParts& parts() const { return parts_; }
  ScreenSettings& screen() { return screen_; }
  const MapLoader& loader() const { return loader_; }

  // The assembly, steps 1 to 11, at once (restart, return to menu, hosted runs). False, with the
  // error printed, when the map cannot load.
  bool _direct_assembly();
  // Map, world, post-processing and the battle state only (the sim check run).
  bool _assemble_for_simtest();

 private:
  // root.cpp
  void _dispatch_hosted_run();
  // Frees this scene at the end of the frame and builds a new root with the same parts.
  void _reload();
  // root_boot.cpp
  void _start_boot_flow(bool with_splash);
  Task _run_boot_flow(bool with_splash);
  Task _run_boot_loading();
  // root_splash_check.cpp
  void _start_splash_flow();
  Task _run_splash_flow();
  Task _finalize_after_splash();
  void _set_boot_progress(double value, std::string_view text);
  // root_assembly.cpp
  bool _take_map(MapLoad loaded);
  void _assemble_world(bool deferred);
  void _assemble_battle();
  void _assemble_presentation();
  void _assemble_ui();
  void _enter_menu_state();
  void _next_action();
  void _start_menu_stand_in();
  // root_camera.cpp
  double _max_cam_dist() const;
  // root_input.cpp
  PickView _pick_view() const;
  void _sync_hud_box();
  void _finger_down(int finger, glm::vec2 at);
  void _finger_up(int finger, glm::vec2 at);
  void _finger_drag(int finger, glm::vec2 at, glm::vec2 relative);
  void _begin_multi_touch();
  // root_frame.cpp
  void _ensure_result_overlay();
  void _update_result_overlay();
  void _leave_online_match();
  // root_online.cpp
  void _ensure_online_ui();
  void _ensure_online_status_panel();
  void _online_frame(double delta);
  void _refresh_online_rating_after_end();
  Task _run_rating_refresh();
  void _connect_net_messages();
  void _refuse_online_match(std::string_view map_id);
  void _set_online_status_text(std::string text);
  // The start of a battle as the player sees it, shared by offline and online starts.
  void _battle_start_presentation();
  void _battle_start_sound();
  // root_notices.cpp
  NoticeDialog& _open_notice_dialog(float width, float spacing);
  void _close_notice_dialog();
  Task _run_app_notices(bool automatic);

  const ShellParts& parts_;
  ScreenSettings& screen_;
  StartOptions options_;
  std::unique_ptr<ArmsFactory> arms_;
  std::unique_ptr<UnitModelFactory> unit_models_;
  MapLoader loader_;
  double ground_top_ = 0.0;
  bool net_messages_connected_ = false;
};

}  // namespace quarn
