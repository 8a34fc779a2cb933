#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arms/air_corridor.h"
#include "arms/air_fleet_entry.h"
#include "arms/air_launch_check.h"
#include "arms/air_launch_result.h"
#include "arms/air_option.h"
#include "arms/air_stats.h"
#include "arms/aircraft.h"
#include "sim/battle_arm.h"

namespace quarn {

// Fixed-wing sorties of the battle: each team's fleet, launches, flight, orders and losses.
class AirOperations : public BattleArm {
 public:
  static constexpr int TEAMS = 3;

  void setup(Game& game) override;
  void tick(double dt) override;
  void clear();

  // ---- Fleet and sorties.
  std::vector<AirOption> get_options(int team);
  int available_count(int team, std::string_view type_id);
  double rearm_eta(int team, std::string_view type_id);
  LaunchCheck check_launch(int team, std::string_view type_id, std::string_view loadout_id);
  LaunchResult launch_sortie(int team, std::string_view type_id, std::string_view loadout_id, double x, double z);
  ArmAnswer can_launch(int team, std::string_view type_id, std::string_view loadout_id) override;
  ArmAnswer launch(int team, std::string_view type_id, std::string_view loadout_id, double x, double z) override;
  AirCorridor _corridor(int team) const;
  const FleetEntry* fleet_entry(int team, std::string_view type_id) const;
  AirStats get_stats(int team) const;

  // ---- Aircraft and orders.
  Aircraft* aircraft_by_id(std::string_view id) const;
  std::vector<Aircraft*> get_aircraft(int team = -1) const;
  Aircraft* get_selected_air() const;
  bool select(std::string_view aircraft_id) override;
  void deselect() { selected = ""; }
  std::string selected_id() const override { return selected; }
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

 private:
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
  void _remove_aircraft(Aircraft& craft);

  Game* game = nullptr;
  // Records stay at their address while other aircraft come and go.
  std::vector<std::unique_ptr<Aircraft>> aircraft;
  std::array<std::map<std::string, FleetEntry, std::less<>>, TEAMS> fleet;
  std::array<AirStats, TEAMS> team_stats;
  std::string selected;
  // Numbers aircraft ids only, so every client names them alike.
  int _nid = 0;
};

}  // namespace quarn
