#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arms/air_bomb.h"
#include "arms/air_corridor.h"
#include "arms/air_fleet_entry.h"
#include "arms/air_launch_check.h"
#include "sim/air_arm.h"
#include "sim/air_launch_result.h"
#include "sim/air_missile.h"
#include "sim/air_option.h"
#include "sim/air_stats.h"
#include "sim/aircraft.h"
#include "sim/battle_arm.h"
#include "sim/digest_lists.h"
#include "sim/emitter_info.h"

namespace quarn {

// Fixed-wing sorties of the battle: each team's fleet, launches, flight, orders and losses; ground air
// defence, missiles and bombs.
class AirOperations : public AirArm {
 public:
  static constexpr int TEAMS = 3;

  void setup(Game& game) override;
  void tick(double dt) override;
  void clear();

  // ---- Fleet and sorties.
  std::vector<AirOption> get_options(int team) const override;
  int available_count(int team, std::string_view type_id) const override;
  double rearm_eta(int team, std::string_view type_id) const override;
  LaunchCheck check_launch(int team, std::string_view type_id, std::string_view loadout_id) const;
  LaunchResult launch_sortie(int team, std::string_view type_id, std::string_view loadout_id, double x,
                            double z) override;
  ArmAnswer can_launch(int team, std::string_view type_id, std::string_view loadout_id) const override;
  ArmAnswer launch(int team, std::string_view type_id, std::string_view loadout_id, double x, double z) override;
  AirCorridor _corridor(int team) const;
  const FleetEntry* fleet_entry(int team, std::string_view type_id) const;
  AirStats get_stats(int team) const override;

  // ---- Aircraft and orders.
  const Aircraft* aircraft_by_id(std::string_view id) const override;
  std::vector<const Aircraft*> get_aircraft(int team = -1) const override;
  const Aircraft* get_selected_air() const override;
  bool select(std::string_view aircraft_id) override;
  void deselect() override { selected_ = ""; }
  std::string selected_id() const override { return selected_; }
  bool order_move(std::string_view aircraft_id, double x, double z) override;
  bool order_rtb(std::string_view aircraft_id) override;
  int aircraft_team(std::string_view aircraft_id) const override;

  // ---- Flight.
  void _tick_aircraft(Aircraft& craft, double dt);
  void _steer_move(Aircraft& craft, double x, double z, double dt);
  void _steer_mission(Aircraft& craft, double dt);
  GroundPoint _orbit_point(const Aircraft& craft, double radius) const;
  void _return_to_base(Aircraft& craft);
  void _destroy_aircraft(Aircraft& craft, std::string_view reason);

  // ---- Countermeasures and warnings; any seeker but "ir" counts as radar.
  void _auto_cm_air(Aircraft& craft, std::string_view seeker);
  void _warn_rwr_air(Aircraft& craft, std::string_view seeker);

  // ---- Ground air defence, missiles and bombs; stepped in this order after the aircraft.
  std::vector<const AirMissile*> missiles() const override;
  double _ad_min_range(const Unit* unit) const override;
  double _ad_range(const Unit* unit, std::string_view target_kind, const Aircraft* plane) const override;
  bool _ad_can_engage(const Unit* unit, std::string_view target_kind, const Aircraft* plane, const Unit* heli,
                      double distance) const override;
  void _tick_air_defense(double dt);
  void _tick_missiles(double dt);
  void _tick_bombs(double dt);
  void _resolve_missile(const AirMissile& missile);
  // Puts a missile in flight; its launcher counts, warns and announces it.
  void _launch_missile(AirMissile missile);
  // Puts a bomb or rocket in the air; a bomb with a release point takes its trail id here.
  void _release_bomb(AirBomb bomb);
  void digest(StateDigest& into) const override;

  // ---- Missions: strike, patrol and radar hunting; the releases of their weapons.
  void _tick_strike(Aircraft& craft, double dt);
  void _tick_cap(Aircraft& craft, double dt);
  void _tick_sead(Aircraft& craft, double dt);
  // Each release is called after the weapon's ammo and cooldown were taken.
  void _fire_gun(Aircraft& craft, const AirWeapon& weapon, Unit& target);
  void _drop_bomb(Aircraft& craft, const AirWeapon& weapon, double x, double z);
  void _fire_aam(Aircraft& craft, const AirWeapon& weapon, const AirTarget& target, std::string_view seeker,
                 double distance);
  void _fire_arm(Aircraft& craft, const AirWeapon& weapon, const EmitterInfo& target, double distance);
  // Damage of a gun burst or missile to a ground unit or helicopter, credited to a team.
  void _hurt_unit(Unit* unit, double damage, int team);
  // The units hostile to a team that radiate now: radars, radar air defence, then jammers.
  std::vector<EmitterInfo> get_enemy_emitters(int team) const override;
  bool _is_radar_emitter_unit(const Unit* unit) const;
  std::optional<EmitterInfo> _emitter_info(Unit* unit, std::string_view kind) const;
  std::optional<EmitterInfo> _sead_pick(const Aircraft& craft) const;
  // The bombs and rocket salvos falling, in release order.
  const std::vector<AirBomb>& get_bombs() const { return bombs_; }
  // An anti-radiation missile's target still radiates as the kind it was fired at.
  bool _arm_target_active(const AirMissile& missile) const;

  // ---- Helicopter stores, air weapons and rearming.
  void _init_heli_cm(Unit& unit);
  void _tick_heli_air(Unit& unit, double dt);
  void _auto_cm_heli(Unit* unit, std::string_view seeker);
  void _warn_rwr_heli(Unit& unit, std::string_view seeker);

 private:
  friend struct DigestLists<AirOperations>;

  bool _is_enemy(int a, int b) const;
  bool _player_ctrl(int team) const;
  void _add_log(int team, std::string_view text);
  void _cm_floater(double x, double y, double z, std::string_view text);
  void _prune_fleet();
  int _inflight_count(int team, std::string_view type_id) const;
  double _safe_gy(double x, double z) const;
  double _launch_cost(int team, const UnitType& type) const;
  GroundPoint _clamp_aim(double x, double z) const;
  Aircraft* _in_air(std::string_view id) const;
  // A live aircraft, for the rules that change it.
  Aircraft* _live(std::string_view id) const;
  // Releases the aircraft's model and takes the record out of the list.
  void _remove_aircraft(Aircraft& craft);
  // Puts the model, when there is one, at the aircraft's position and heading.
  void _sync_mesh(Aircraft& craft);
  // Missions: no target held, fly to the aim and circle it.
  void _steer_pattern(Aircraft& craft, double dt);
  Unit* _strike_pick(const Aircraft& craft) const;
  AirTarget _cap_pick(const Aircraft& craft) const;
  // The strictly nearest living hostile aircraft or helicopter other than self within reach of a point (for
  // an aircraft, reach times its stealth when stealth counts); aircraft win ties. distance is its distance.
  AirTarget _nearest_air_target(int team, double x, double z, double reach, bool stealth_counts,
                                const Unit* self, double& distance) const;
  // A missile of a weapon leaving a point; its target is filled in by the caller.
  static AirMissile _new_missile(std::string_view kind, int team, std::string_view seeker, MarkPoint from,
                                 double flight_time, const AirWeapon& weapon);
  // Helicopters: one missile, one rocket salvo, rearming at a supply point.
  void _heli_fire_aam(Unit& heli, const AirWeapon& weapon);
  void _heli_fire_rockets(Unit& heli, const AirWeapon& weapon, int splash);
  void _heli_rearm(Unit& heli, double dt);

  // Ground air defence, missiles and bombs.
  // The range of a unit with a weapon before stealth: the weapon's, cut by radar jamming for a radar seeker.
  double _ad_jammed_range(const Unit& unit) const;
  void _resolve_arm(const AirMissile& missile);
  void _draw_missile(AirMissile& missile, double dt);
  std::string _next_trail_id(std::string_view prefix);

  Game* game_ = nullptr;
  // Records stay at their address while other aircraft come and go.
  std::vector<std::unique_ptr<Aircraft>> aircraft_;
  std::array<std::map<std::string, FleetEntry, std::less<>>, TEAMS> fleet_;
  std::array<AirStats, TEAMS> team_stats_;
  std::string selected_;
  // Numbers aircraft ids only, so every client names them alike.
  int nid_ = 0;
  std::vector<AirMissile> in_flight_;
  std::vector<AirBomb> bombs_;
  // Numbers missile and bomb trails; only shown effects depend on it.
  int trail_nid_ = 0;
};

template <>
struct DigestLists<AirOperations> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("aircraft_", &AirOperations::aircraft_);
    field("fleet_", &AirOperations::fleet_);
    field("team_stats_", &AirOperations::team_stats_);
    field("nid_", &AirOperations::nid_);
    field("in_flight_", &AirOperations::in_flight_);
    field("bombs_", &AirOperations::bombs_);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("game_", &AirOperations::game_, "the battle it belongs to");
    field("selected_", &AirOperations::selected_, "the local selection");
    field("trail_nid_", &AirOperations::trail_nid_,
          "numbers missile and bomb trails, taken only where effects are shown");
  }
};
// AirOperations is no aggregate: its size stands in for a count of its fields.
static_assert(size_as_listed<AirOperations, 496>());

}  // namespace quarn
