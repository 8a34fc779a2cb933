#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/const_ptr.h"
#include "core/json_util.h"
#include "core/result.h"
#include "core/rng.h"
#include "sim/ai_config.h"
#include "sim/ai_fire_target.h"
#include "sim/ai_team_state.h"
#include "sim/air_arm.h"
#include "sim/battle_arm.h"
#include "sim/battle_orders.h"
#include "sim/battle_services.h"
#include "sim/blast_result.h"
#include "sim/combat.h"
#include "sim/deck.h"
#include "sim/ew_arm.h"
#include "sim/fire_support_arm.h"
#include "sim/footprint.h"
#include "sim/fort.h"
#include "sim/objective.h"
#include "sim/online_match_config.h"
#include "sim/pending_air.h"
#include "sim/pending_support.h"
#include "sim/plane_strike.h"
#include "sim/shell.h"
#include "sim/smoke_cloud.h"
#include "sim/strike_bomb.h"
#include "sim/support_assets.h"
#include "sim/transient_marks.h"
#include "sim/unit.h"
#include "sim/wall_clock.h"

namespace quarn {

class CoverGrid;
class MapData;

enum class BattlePhase { deploy, fight, ended };

// The state of one battle: units, objectives, phase and clocks, purses, armed orders, transient marks,
// the computer opponent's and the online lockstep's state, and the supporting-arms objects.
class Game : public BattleOrders {
 public:
  static constexpr double MATCH_TIME = 1800.0;
  static constexpr double POINTS_START = 900.0;
  static constexpr double POINTS_RATE = 3.0;
  static constexpr double POINTS_OBJ_RATE = 1.6;
  static constexpr double POINTS_MAX = 4000.0;
  static constexpr double CAP_MULT = 0.4;
  static constexpr double CAP_MAXM = 2.6;
  static constexpr double CAP_DECAY = 16.0;
  static constexpr GroundPoint RALLY{8900.0, 12200.0};
  static constexpr double TOAST_TIME = 2.6;
  static constexpr double MOVE_MARK_LIFE = 2.0;
  static constexpr double DOUBLE_TAP_S = 0.6;

  Game();
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- References set by the owner before set-up (all may be null).
  const MapData* map_data = nullptr;
  ConstPtr<CoverGrid*> cover;
  WorldService* world_node = nullptr;
  EffectsService* vfx = nullptr;
  SoundService* audio = nullptr;
  RootService* main_node = nullptr;
  OnlineClient* net = nullptr;
  UnitModelFactory* unit_models = nullptr;
  BattleArmsFactory* arms_factory = nullptr;
  // Seconds of the real-time clock; only the double tap reads it.
  std::function<double()> real_time_s;
  double online_clock_offset = 0.0;
  double cam_dist_now = 1500.0;
  double cam_yaw_now = 0.0;
  double cam_pitch_now = 0.0;
  double cam_tx_now = 0.0;
  double cam_tz_now = 0.0;

  // ---- Supporting arms, created on the first set-up with a factory.
  ConstPtr<std::unique_ptr<FireSupportArm>> support;
  ConstPtr<std::unique_ptr<EwArm>> ew;
  ConstPtr<std::unique_ptr<AirArm>> air;
  ConstPtr<std::unique_ptr<BattleArm>> bld_damage;

  // ---- Battle, clocks and result.
  BattlePhase phase = BattlePhase::deploy;
  bool ended = false;
  bool result_win = false;
  std::string result_text;
  double clock = 0.0;
  double elapsed = 0.0;
  double match_left = MATCH_TIME;
  Rng rng;
  long long stat_shots = 0;
  long long stat_hits = 0;
  double stat_dmg = 0.0;

  // ---- Sides, teams and command.
  std::string player_side = "us";
  int player_team = 0;
  int local_team = 0;
  std::array<std::string, 2> team_roster_sides{"us", "ru"};
  bool share_ctrl = false;

  // ---- War points and decks.
  double war_points = POINTS_START;
  std::map<std::string, int> used_avail;
  Deck player_deck;
  std::map<int, double> team_money;
  std::map<int, Deck> team_deck;
  std::map<int, std::map<std::string, int>> team_used;

  // ---- Units and objectives. Units stay at their address until the next set-up.
  std::deque<Unit> units;
  std::vector<Objective> objectives;
  GroundPoint rally = RALLY;
  std::vector<GroundPoint> spawn_edges;
  double map_size = 20000.0;
  double unit_scale = 3.2;
  int _next_nid = 1;
  // Set-ups done so far: whatever a view holds of an older battle (unit nids, rows) is void once it grows.
  int setup_serial = 0;

  // ---- Armed orders and fire.
  std::string pending_strike_type;
  std::optional<PendingAir> pending_air;
  std::optional<PendingSupport> pending_support;
  std::string pending_fort;
  std::vector<Fort> forts;
  std::map<std::string, int> fort_left;
  double fort_t = 0.0;
  std::vector<Shell> shells;
  std::vector<StrikeBomb> bombs;
  std::vector<PlaneStrike> strikes;
  long long _trail_id_seq = 0;
  std::vector<SmokeCloud> smoke_clouds;

  // ---- Transient marks and timers.
  std::vector<Tracer> tracers;
  std::vector<Floater> floaters;
  std::vector<Boom> booms;
  std::vector<MoveMark> move_marks;
  std::string toast_text;
  double toast_t = 0.0;
  double music_heat = 0.0;
  double cover_tick = 0.0;
  double vis_t = 0.0;

  // ---- Selection.
  std::string _last_tap_id;
  double _last_tap_time = -10.0;

  // ---- Computer opponent.
  std::string ai_diff = "normal";
  const AiConfig* ai_conf = &ai_config_of("normal");
  std::map<int, AiTeamState> ai_states;
  double ai_t = 0.0;
  double ai_garrison_t = 0.0;
  bool yellow_ordered = false;

  // ---- Tutorial.
  bool tutorial_mode = false;
  int tut_step = 0;
  double tut_wait = 0.0;
  int tut_move_orders = 0;
  int tut_deploys = 0;
  bool tut_done = false;
  Json tut_cam0 = Json::object();
  double cap_flip = 75.0;

  // ---- Online lockstep.
  bool online = false;
  std::string online_match_id;
  long long online_seat = 0;
  std::vector<OnlineSeat> online_seats;
  std::vector<int> online_human_teams;
  std::vector<int> online_ai_teams;
  int online_tick_ms = 50;
  int online_input_delay = 4;
  double online_start_at = 0.0;
  long long online_tick = 0;
  bool online_started = false;
  bool online_running = false;
  double online_acc = 0.0;
  std::map<long long, Json> online_frames_in;
  std::map<long long, bool> online_frame_sent;
  long long online_send_next = 0;
  std::map<long long, std::vector<Json>> online_local_outbox;
  bool online_net_exec = false;
  int online_winner_team = -1;
  bool online_aborted = false;
  double online_wait_t = 0.0;

  // Plain box meshes of types without a procedural model, by type id.
  std::map<std::string, std::shared_ptr<ModelMesh>> _mesh_cache;

  // ---- Match set-up. Refuses (changing nothing) an online configuration without any seed.
  Result setup_match(std::uint64_t seed_value = 0, std::string_view side = "us", bool tutorial = false,
                     const std::vector<std::string>& team_sides = {},
                     const std::optional<OnlineMatchConfig>& online_cfg = std::nullopt);
  void _reset_online_state();

  // ---- The tick and what every rule reports through.
  void tick(double dt);
  void _toast(std::string_view text);
  void _sfx(std::string_view name, double vol = 1.0, std::optional<GroundPoint> at = std::nullopt,
            double ref = 1500.0);
  void _boom(MarkPoint pos, double size = 1.0, std::string_view kind = "ground");
  int alive_count(int team) const;
  void _tick_unit_views(double dt);
  void _update_effects(double dt);
  double music_level() const;

  // ---- Purses.
  double _team_money_of(int team) const;
  bool _team_spend(int team, double amount);
  void _team_add_money(int team, double amount);
  const Deck& _team_deck_of(int team) const;
  std::map<std::string, int>& _team_used_of(int team);
  void _team_mark_used(int team, const std::string& type_id);
  GroundPoint _team_rally(int team) const;
  int remaining_avail(std::string_view type_id, int for_team = -1) const;

  // ---- Deployment.
  Unit* deploy_unit(std::string_view type_id) override;
  Unit* _deploy_unit_team(std::string_view type_id, int team);
  void start_fight() override;
  bool in_deploy_zone(double x, double z, int team) const;

  // ---- Sides and zones.
  static bool _is_attacker(int team) { return team == 0 || team == 2; }
  static bool _is_enemy_team(int a, int b) { return _is_attacker(a) != _is_attacker(b); }
  static int side_code(int team) { return _is_attacker(team) ? 0 : 1; }
  static bool in_objective_zone(const Objective& objective, double x, double z, double scale = 1.0);
  static std::array<GroundPoint, 4> objective_zone_corners(const Objective& objective);
  double attacker_buff_mul(std::string_view key, int team) const;
  double attacker_buff_add(std::string_view key, int team) const;
  std::vector<ObjectiveBuff> active_attacker_buffs() const;

  // ---- Command rights.
  bool can_command(int team) const;
  bool commandable(const Unit* unit) const;
  void toggle_share() override;
  int owned_count() const { return owned_count_team(local_team); }
  int owned_count_team(int team) const;
  // The mean position of the objectives the defender holds; none while it holds none.
  std::optional<GroundPoint> defender_held_centre() const;
  // Whether a team is on the local player's side.
  bool is_mine_team(int team) const { return _is_attacker(team) == _is_attacker(local_team); }

  // ---- Selection and move orders.
  void select_unit(const Unit* unit) override;
  void clear_selection() override;
  void tap_unit(const Unit* unit) override;
  int select_all_of_type(std::string_view type_id) override;
  int select_units(const std::vector<const Unit*>& list) override;
  void set_camera_now(double dist, double yaw, double pitch, double tx, double tz) override;
  void _set_move_target(Unit& unit, double tx, double tz, double arrive_r);
  int order_move_selected(double x, double z) override;
  int _group_move(const std::vector<Unit*>& movers, double x, double z);
  int set_units_hold(const std::vector<const Unit*>& list, bool on) override;
  int stop_units(const std::vector<const Unit*>& list) override;
  static double _wrap_angle(double angle);

  // ---- Spawning and opening forces.
  Unit* spawn_unit(std::string_view type_id, double x, double z, int team, double facing = 0.0,
                   const DeckCard* card = nullptr);
  GroundPoint _safe_spawn(double x, double z);
  Unit* _spawn_safe(std::string_view type_id, double x, double z, int team, double facing);
  void _spawn_initial();
  void _spawn_tutorial();

  // ---- Movement.
  void _tick_movement(double dt);
  // A unit that made no progress: a new path first, then a sidestep either way, else it gives up.
  void _unstick(Unit& unit, double sidestep);
  static bool _is_fire_support_unit(const Unit* unit);

  // ---- Direct fire, kills and veterancy.
  struct PickedWeapon {
    const Weapon* w = nullptr;
    int slot = 0;  // 1 primary, 2 secondary, 0 none
  };
  void _tick_combat(double dt);
  Unit* _acquire(Unit& unit);
  PickedWeapon _pick_weapon(const Unit& unit, const Unit& target) const;
  void _fire(Unit& unit, Unit& target);
  void _hit_target(Unit* shooter, Unit& target, ShotResult result);
  void _pop_damage(const Unit& target, const ShotResult& result);
  void _kill(Unit& unit, Unit* killer);

  // ---- Vision.
  void _tick_vision(double dt);
  bool _los_clear(double x1, double z1, double x2, double z2) const;
  bool is_visible_to_player(const Unit* unit) const;

  // ---- Ordnance.
  void _launch_shell(Unit& unit, double aim_x, double aim_z, double power, double arc_scale, double spread,
                     std::string_view ammo, std::string_view trail = "shell");

  // ---- Field fortifications.
  FortEffect fort_at(double x, double z, int team) const;

  // ---- Plane strikes, bombs, shells and blasts.
  bool request_airstrike(std::string_view type_id) override;
  void cancel_pending_strike() override;
  bool confirm_airstrike(double x, double z) override;
  void _call_airstrike(const UnitType& type, double x, double z, int team = -1);
  BlastResult apply_blast(double x, double z, double power, int spared_team, std::string_view ammo, Unit* killer,
                          const BlastOptions& options = {});
  void _free_mesh(std::shared_ptr<ModelNode>& node);
  // The type's model node, else a plain node of its simple mesh (kept per type id in _mesh_cache), with
  // `plain` telling which; nothing without unit models.
  std::unique_ptr<ModelNode> _new_model(const UnitType& type, bool* plain = nullptr);
  // A flying model for a strike or sortie: scaled 1.15, or 1.6 as a plain mesh, and added to the world.
  std::shared_ptr<ModelNode> _flying_model(const UnitType& type);
  void _tick_strikes(double dt);
  void _tick_bombs(double dt);
  void _tick_shells(double dt);
  double _ground_y(double x, double z) const;

  // ---- Abilities, smoke and cook-off.
  static std::vector<std::string_view> abilities_of(const UnitType* type);
  bool use_ability(const Unit* unit, std::string_view key) override;
  void add_smoke_at(double x, double z, double radius = 380.0, double duration = 18.0);
  void _tick_ability_timers(double dt);
  void _check_cookoff(Unit& target, Unit* shooter, const ShotResult& result);
  Unit* _nearest_enemy(const Unit& unit);

  // ---- Placing fortifications.
  bool request_fort(std::string_view type) override;
  void cancel_pending_fort() override;
  bool confirm_fort(double x, double z) override;
  void _tick_forts(double dt);
  std::unique_ptr<ModelNode> _make_fort_mesh(std::string_view type);

  // ---- Order gateways of the supporting arms.
  bool request_air_targeting(int team, std::string_view type_id, std::string_view loadout_id) override;
  void cancel_pending_air() override;
  bool confirm_air_sortie(double x, double z) override;
  bool select_air(std::string_view aircraft_id) override;
  void deselect_air() override;
  bool order_air_selected(double x, double z) override;
  bool air_order_rtb(std::string_view aircraft_id = {}) override;
  bool order_heli_rearm(const Unit* unit) override;
  bool set_radar_active(const Unit* unit, bool on) override;
  bool set_ew_mode(const Unit* unit, std::string_view mode) override;
  std::vector<Unit*> get_ew_units(int team = -1);

  // ---- Fire-mission gateways.
  SupportAssets get_support_assets(int team = -1) const;
  SourcePreview preview_support(int team, std::string_view source_kind, std::string_view source_id,
                                const Unit* unit, std::string_view mun, std::string_view mode) override;
  bool request_support_targeting(int team, std::string_view source_kind, std::string_view source_id,
                                 const Unit* unit, std::string_view mun, std::string_view mode) override;
  void cancel_pending_support() override;
  FirePreview plot_support_target(double x, double z, const Unit* target = nullptr) override;
  void clear_support_plot() override;
  bool confirm_support_at(double x, double z, const Unit* target = nullptr) override;

  // ---- Objectives, buffs and match end.
  void _tick_objectives(double dt);
  void _tick_objective_buffs(double dt);
  void _check_end();
  // Ends the battle with the local player's result.
  void _end(bool win, std::string_view text);

  // ---- Garrisons and transports.
  static bool _is_inf_kind(std::string_view kind);
  const CoverBuilding* nearest_garrison(const Unit* unit) const;
  static double garrison_y(const CoverBuilding& building, int floor);
  bool enter_garrison(const Unit* unit, int floor) override;
  void exit_garrison(const Unit* unit) override;
  static bool is_transport(const Unit* unit);
  static int carry_cap(const Unit* unit);
  const Unit* nearby_transport(const Unit* unit) const;
  bool can_board(const Unit* squad, const Unit* vehicle) const;
  bool board_transport(const Unit* squad, const Unit* vehicle) override;
  // The number of squads set down (online: the number queued to get off).
  int unload_transport(const Unit* vehicle) override;

  // ---- Tutorial steps.
  void _tick_tutorial(double dt);
  bool _tut_step_done(int step) const;
  void _advance_tutorial();
  void tut_manual_next() override;
  void finish_tutorial(bool completed) override;

  // ---- Online lockstep.
  // Frames further ahead of the next tick than this are refused.
  static constexpr long long ONLINE_FRAME_WINDOW = 1024;
  // Unix time in ms; the driver waits for the start time by it.
  std::function<double()> wall_clock_ms = unix_time_ms;
  void _queue_local_cmd(Json cmd);
  Unit* _unit_by_nid(int nid);
  const Unit* _unit_by_nid(int nid) const;
  // The battle's own record of a unit seen through a read-only view; null for none or one of no
  // unit of this battle (the address alone is compared, so a stale pointer is never read).
  Unit* _own(const Unit* unit);
  void online_step(double dt);
  void online_on_frames(long long tick, const Json& frames);
  bool _online_advance();
  int _online_team_of_seat(long long seat) const;
  bool _is_human_seat(long long seat) const;
  void _exec_online_cmd(long long seat, int team, const Json& cmd);
  bool _do_airstrike_team(int team, std::string_view type_id, double x, double z);
  void online_finish_from_server(int winner_team, std::string_view message);
  void online_abort(std::string_view reason);

  // A digest of every rule-relevant field of the battle and its units.
  std::uint64_t state_hash() const;

  // ---- Computer opponent: purses, reinforcements, garrisons and manoeuvre.
  void _tick_ai(double dt);
  void _ai_reinforce(int team, AiTeamState& state);
  std::string _ai_team_side(int team) const;
  GroundPoint _ai_spawn_pos(int team);
  Unit* _nearest_enemy_unit(const Unit& unit);
  void _ai_garrison_pass();
  void _ai_manoeuvre(int team);
  void _ai_drive_transport(Unit& vehicle);
  void _ai_move_fighter(Unit& unit);

  // ---- Computer opponent: supporting arms.
  void _ai_air_defense_reaction(int team);
  void _tick_ai_air(int team, AiTeamState& state);
  void _tick_ai_support(int team, AiTeamState& state);
  void _tick_ai_ew(int team, AiTeamState& state, double dt);
  // The team's rear reference point: the rally point, or the mean of the objectives a defender holds.
  GroundPoint _ai_support_anchor(int team) const;
  std::optional<AiFireTarget> _ai_pick_support_target(int team);
  // The munition for a target among an asset's allowed ones; "" for no mission.
  static std::string _ai_pick_munition(const std::vector<std::string>& allowed, const AiFireTarget& target,
                                       double quality, std::string_view asset_kind);
  std::string _ai_pick_mode(std::string_view mun, double quality) const;
  std::string _ai_ew_pick_mode(int team, const Unit& vehicle) const;
  GroundPoint _ai_ew_desired_pos(int team, const Unit& vehicle);
  // Rounds per mission of a munition; 1 without one.
  static int def_rounds(const MunitionDef* def);

 private:
  void _reset_battle();
  void _remove_previous_battle();
  void _load_objectives();
  void _setup_teams(const std::optional<OnlineMatchConfig>& online_cfg, const std::string& deck_side);
  void _setup_arms();
  Deck _active_deck(const std::string& side) const;
  void _refresh_cover();
  double _clamp_inside(double v, double margin) const;
  const UnitType* _type_of(std::string_view type_id) const;
  std::vector<Unit*> _commandable_of(const std::vector<const Unit*>& list);
  std::vector<int> _nids_of(const std::vector<Unit*>& list) const;
  bool _queues_online() const { return online && !online_net_exec; }
  // Clears every armed order: strike, fortification, air sortie and fire mission.
  void _disarm_orders();
};

}  // namespace quarn
