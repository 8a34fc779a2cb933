#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/air_launch_result.h"
#include "sim/air_missile.h"
#include "sim/air_option.h"
#include "sim/air_stats.h"
#include "sim/aircraft.h"
#include "sim/arm_answer.h"
#include "sim/battle_arm.h"
#include "sim/emitter_info.h"
#include "sim/unit.h"
#include "sim/unit_type.h"

namespace quarn {

// The air object as the battle, its order gateways, the lockstep commands, the computer opponent, the
// HUD and the check runs use it: sorties, aircraft and their orders, missiles in flight and ground air
// defence. Every operation answers neutrally by default, so test stand-ins only override what they watch.
class AirArm : public BattleArm {
 public:
  // ---- Fleet and sorties.
  virtual std::vector<AirOption> get_options(int /*team*/) const { return {}; }
  virtual int available_count(int /*team*/, std::string_view /*type_id*/) const { return 0; }
  virtual double rearm_eta(int /*team*/, std::string_view /*type_id*/) const { return 0.0; }
  virtual ArmAnswer can_launch(int /*team*/, std::string_view /*type_id*/, std::string_view /*loadout_id*/) const {
    return {};
  }
  virtual ArmAnswer launch(int /*team*/, std::string_view /*type_id*/, std::string_view /*loadout_id*/, double /*x*/,
                           double /*z*/) {
    return {};
  }
  // The launch with its new aircraft.
  virtual LaunchResult launch_sortie(int /*team*/, std::string_view /*type_id*/, std::string_view /*loadout_id*/,
                                     double /*x*/, double /*z*/) {
    return {};
  }
  virtual AirStats get_stats(int /*team*/) const { return {}; }

  // ---- Aircraft in the air and their orders; "" when none is selected.
  virtual const Aircraft* aircraft_by_id(std::string_view /*id*/) const { return nullptr; }
  virtual std::vector<const Aircraft*> get_aircraft(int /*team*/ = -1) const { return {}; }
  virtual const Aircraft* get_selected_air() const { return nullptr; }
  virtual bool select(std::string_view /*aircraft_id*/) { return false; }
  virtual void deselect() {}
  virtual std::string selected_id() const { return {}; }
  virtual bool order_move(std::string_view /*aircraft_id*/, double /*x*/, double /*z*/) { return false; }
  virtual bool order_rtb(std::string_view /*aircraft_id*/) { return false; }
  // The team of an aircraft, -1 for an unknown id.
  virtual int aircraft_team(std::string_view /*aircraft_id*/) const { return -1; }

  // ---- Missiles in flight, in launch order (the live records).
  virtual std::vector<const AirMissile*> missiles() const { return {}; }

  // ---- Ground air defence. target_kind is "air" (an aircraft, plane) or "heli" (a helicopter, heli);
  // distances are on the ground plane.
  // The unit's type id, else its type's id.
  static std::string_view _type_id_of(const Unit& unit) {
    if (!unit.type_id.empty()) return unit.type_id;
    return unit.type ? std::string_view(unit.type->id) : std::string_view();
  }
  // "ir" for the us_aa type, "radar" for every other.
  static std::string _aa_seeker(const Unit& unit) { return _type_id_of(unit) == "us_aa" ? "ir" : "radar"; }
  virtual double _ad_min_range(const Unit* /*unit*/) const { return 0.0; }
  virtual double _ad_range(const Unit* /*unit*/, std::string_view /*target_kind*/, const Aircraft* /*plane*/) const {
    return 0.0;
  }
  virtual bool _ad_can_engage(const Unit* /*unit*/, std::string_view /*target_kind*/, const Aircraft* /*plane*/,
                              const Unit* /*heli*/, double /*distance*/) const {
    return false;
  }

  // ---- The units hostile to a team that radiate now: radars and radar air defence in unit order,
  // then jammers.
  virtual std::vector<EmitterInfo> get_enemy_emitters(int /*team*/) const { return {}; }
};

}  // namespace quarn
