/*
 * Declares the object that carries a fire mission from launch to impact and on into history, with
 * the radar, supply, illumination and log state around it. Each tick moves the live missions
 * forward; the first round of a mission seeds radar events and warnings in the shared lists, and
 * impacts come back through notify_impact under the mission's id. Queries such as get_missions and
 * get_log read the same lists. The specialisation at the end sorts the fields into those that
 * enter the state digest and those that stay local.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/digest_lists.h"
#include "sim/ew_arm.h"
#include "sim/fire_support_arm.h"
#include "sim/radar_event.h"

namespace quarn {

// Indirect fire support of one battle: every team's off-map batteries and on-map guns, fire-mission
// requests and their timeline, observers, counter-battery radar, supply, illumination, the radio log
// and per-team statistics. Created once by the battle and set up again at every match.
class FireSupport : public FireSupportArm {
 public:
  // Seconds a radar must stand still before _tick_deployment marks it deployed; moving or entering
  // a garrison starts the count again from zero.
  static constexpr double RADAR_SETUP_TIME = 3.0;
  // Seconds from a gun's first round to its detection without jamming; _first_fire adds up to
  // EwArm::RADAR_DELAY_ADD on top, in proportion to the jamming.
  static constexpr double RADAR_DETECT_DELAY = 2.2;
  static constexpr double CB_CONTACT_TTL = 14.0;
  // Metres around a live contact within which _has_cb_contact answers true.
  static constexpr double CB_BONUS_RADIUS = 160.0;
  static constexpr double CB_BONUS_CEP_MUL = 0.78;
  // Least mission obs_q at which _launch_round may follow a moving target; below it rounds go to
  // the stored coordinates.
  static constexpr double OBSERVED_Q = 0.25;
  static constexpr double SUPPRESSED_AT = 70.0;  // a gun or air-defence unit this suppressed does not fire
  // One limit for the log lines of all teams together, so a busy team can push out the oldest
  // lines of another.
  static constexpr std::size_t LOG_MAX = 80;
  // Also shared by all teams. It bounds how long a closed mission can still be found by
  // notify_impact.
  static constexpr std::size_t HISTORY_MAX = 20;

  void setup(Game& game) override;
  void tick(double dt) override;

  // ---- Assets and shared routines.
  std::vector<const OffmapAsset*> get_offmap_assets(int team) const override;
  OffmapAsset* get_asset_by_id(int team, std::string_view asset_id) override;
  std::vector<UnitAsset> get_unit_assets(int team) const override;
  const MunitionDef* _def_of(std::string_view mun) const override;
  bool _is_enemy(int a, int b) const;
  bool _is_player_ctrl(int team) const;
  bool _can_pay(int team, double cost) const;
  void _pay(int team, double cost);
  // The text form of a gun's object identity, its source id within this program.
  static std::string object_id(const Unit& unit);

  // ---- Requests and previews.
  SourcePreview preview_source(int team, std::string_view source_kind, std::string_view source_id, Unit* unit,
                               std::string_view mun, std::string_view mode) override;
  FirePreview preview_at(int team, std::string_view source_kind, std::string_view source_id, Unit* unit,
                         std::string_view mun, std::string_view mode, double x, double z, Unit* target) override;
  FireRequestResult request_mission(int team, std::string_view source_kind, std::string_view source_id, Unit* unit,
                                    std::string_view mun, std::string_view mode, double x, double z,
                                    Unit* target) override;
  double nearest_friendly_distance(int team, double x, double z) const override;
  bool _danger_close(int team, double x, double z, const MunitionDef& def) const override;
  GroundPoint _anchor_for(int team) const;
  GroundPoint _source_pos(int team, std::string_view source_kind, const Unit* gun) const;
  GroundPoint _mission_source_pos(const FireMission& mission) const;
  static double _flight_time(const MunitionDef& def, double distance);
  static double _fdc_delay(const MunitionDef& def, std::string_view mode, double q, std::string_view source_kind,
                           double comm);

  // ---- Missions.
  std::vector<const FireMission*> get_missions(int team = -1) const override;
  // Newest first, unlike get_log, which returns its lines oldest first. The pointers refer to
  // missions this object owns and dangle once the mission drops out of history.
  std::vector<const FireMission*> get_history(int team, int limit = 4) const override;
  void notify_impact(std::string_view mission_id, int hits, int kills) override;
  // Not a mere query: it draws from the battle's random generator and takes half a round from the
  // unit that intercepts.
  InterceptRoll _roll_intercept(int team, const MunitionDef& def, double x, double z) override;

  // ---- Observers and counter-battery radar.
  ObserverQuality observer_quality(int team, double x, double z, const Unit* target) const override;
  bool _radar_ready(const Unit* unit) const override;
  double _radar_range(const Unit* unit) const override;
  RadarLookup _find_radar(int team, double x, double z) const override;
  bool _has_cb_contact(int team, double x, double z) const;
  std::vector<CbContact> get_cb_contacts(int team) const override;
  std::vector<RadarWarning> get_warnings(int team) const override;

  // ---- Supply, illumination, radio log and statistics.
  bool is_near_supply(const Unit* unit) const override;
  bool _near_supply(int team, double x, double z) const;
  std::vector<SupplyPoint> get_supply_points(int team) const override;
  void add_illum(double x, double z, double r, double duration) override;
  bool _in_illum(double x, double z) const override;
  std::vector<IllumZone> get_illum_zones() const override;
  void add_log(std::string_view text, int team) override;
  std::vector<RadioLogEntry> get_log(int team, int limit = 8) const override;
  // The counter is chosen by member pointer, so one routine serves every int field, for example
  // &SupportTeamStats::rounds.
  void _team_stat_add(int team, int SupportTeamStats::*key, int amount = 1);
  SupportTeamStats get_team_stats(int team) const override;
  void digest(StateDigest& into) const override;

  // ---- Jamming against a team (0..1) from the electronic-warfare object.
  double _radar_jam(const Unit& radar) const;
  // Takes the worse of the two ends of a link, so jamming at either end is enough to degrade it.
  double _comm_jam_for(int team, GroundPoint a, GroundPoint b) const;
  double _nav_jam_for(int team, GroundPoint a, GroundPoint b) const;

  // The live lists; a check run may clear them.
  std::vector<std::unique_ptr<FireMission>> missions;
  // Closed missions, oldest at the front, where they are dropped once HISTORY_MAX is passed.
  std::vector<std::unique_ptr<FireMission>> history;
  // Detections still to come: each waits for its t_detect, and _tick_radar then turns it into a
  // contact or drops it.
  std::vector<RadarEvent> radar_events;
  std::vector<CbContact> cb_contacts;
  // Also holds warnings whose delivery is still delayed by jamming; get_warnings leaves those out.
  std::vector<RadarWarning> warnings;
  std::vector<IllumZone> illum_zones;
  std::deque<RadioLogEntry> log_entries;

 private:
  // The digest lists name private members such as offmap_ and stats_, which needs friendship.
  friend struct DigestLists<FireSupport>;

  // A checked request up to its target: the preview and the base accuracy radius b.
  struct Resolved {
    FirePreview preview;
    SourcePreview source;
    double base_cep = 0;
  };

  SourcePreview _check_source(int team, std::string_view source_kind, std::string_view source_id, Unit* unit,
                              std::string_view mun);
  SourcePreview _check_mode(SourcePreview source, std::string_view mode) const;
  Resolved _resolve(int team, std::string_view source_kind, std::string_view source_id, Unit* unit,
                    std::string_view mun, std::string_view mode, double x, double z, Unit* target);
  Unit* _gun_by_id(std::string_view source_id) const;
  double _jam(int team, GroundPoint at, std::string_view mode) const;
  std::vector<FireShot> _schedule(const FirePreview& preview, double base_cep);
  void _pay_for(const SourcePreview& source);

  void _tick_assets(double dt);
  void _tick_deployment(double dt);
  void _tick_mission(FireMission& mission);
  void _close_mission(std::size_t index);
  void _launch_round(FireMission& mission, const FireShot& shot);
  void _first_fire(FireMission& mission);
  void _tick_radar(double dt);
  void _deliver_warning(RadarWarning& warning);
  void _tick_illum(double dt);
  void _tick_resupply(double dt);
  // Searches live missions before history and returns null when the id is in neither.
  FireMission* _mission_by_id(std::string_view id);
  void _tell(int team, std::string_view text);
  void _tell_player_team(int team, std::string_view text);

  // Raw pointer to the battle, not owned. It starts null, and queries such as observer_quality and
  // _find_radar then return an empty result.
  Game* game_ = nullptr;
  // Batteries by team number; _tick_assets runs down their cool-downs and refills their stocks.
  std::map<int, std::vector<OffmapAsset>> offmap_;
  // A team gains its entry with the first count added; get_team_stats returns zeros for an absent
  // team without inserting one.
  std::map<int, SupportTeamStats> stats_;
  int mission_seq_ = 1;
};

// Names each data member of FireSupport once, either as digested or as local, and digest() hands
// the object to StateDigest::add_fields. A new member belongs in one of the two lists; if it grows
// the class, the size check below stops the build until the number is updated too.
template <>
struct DigestLists<FireSupport> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    // Each call passes the member's name and its member pointer, so the visitor can read the field
    // from whichever object it holds.
    field("offmap_", &FireSupport::offmap_);
    field("missions", &FireSupport::missions);
    field("history", &FireSupport::history);
    field("radar_events", &FireSupport::radar_events);
    field("cb_contacts", &FireSupport::cb_contacts);
    field("warnings", &FireSupport::warnings);
    field("illum_zones", &FireSupport::illum_zones);
    field("stats_", &FireSupport::stats_);
    field("mission_seq_", &FireSupport::mission_seq_);
  }
  // Fields left out of the digest, each with the reason for leaving it out as a third argument.
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("game_", &FireSupport::game_, "the battle it belongs to");
    field("log_entries", &FireSupport::log_entries,
          "the radio log the HUD shows; some lines go to the player's own team on its client only");
  }
};
// FireSupport is no aggregate: its size stands in for a count of its fields.
static_assert(size_as_listed<FireSupport, 344>());

}  // namespace quarn
