#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/footprint.h"
#include "sim/supply_point.h"

namespace quarn {

class AirArm;
class EwArm;
class FireSupportArm;
class Game;
class StateDigest;
struct Unit;

// One of the supporting-arms objects the battle creates on its first set-up and sets up again at
// every later one.
class BattleArm {
 public:
  virtual ~BattleArm() = default;
  virtual void setup(Game& game) = 0;
  virtual void tick(double dt) = 0;
  // Puts the object's own rule state into the battle's digest; a stand-in without state adds nothing.
  virtual void digest(StateDigest& /*digest*/) const {}

  // ---- What the battle's ordnance and order gateways ask; each object offers its own share.
  // Building damage: a blast at a ground point.
  virtual void damage_at(double /*x*/, double /*z*/, double /*power*/, bool /*support*/, std::string_view /*ammo*/,
                         double /*building_radius_mul*/) {}
  // Fire support: a mission's round landed; an illumination zone; a team's supply points; a radio-log line.
  virtual void notify_impact(std::string_view /*mission_id*/, int /*hits*/, int /*kills*/) {}
  virtual void add_illum(double /*x*/, double /*z*/, double /*r*/, double /*duration*/) {}
  virtual std::vector<SupplyPoint> get_supply_points(int /*team*/) const { return {}; }
  virtual void add_log(std::string_view /*text*/, int /*team*/) {}
  // Electronic warfare: a jammer's mode; the living jammers of a team (-1: all), in unit order.
  virtual bool set_mode(Unit& /*unit*/, std::string_view /*mode*/) { return false; }
  virtual std::vector<Unit*> get_ew_units(int /*team*/) { return {}; }
  // Electronic warfare: the jamming (0..1) against a team at a point in a mode ("" for any).
  virtual double strength_at(int /*team*/, double /*x*/, double /*z*/, std::string_view /*mode*/) const { return 0.0; }
};

// Makes the supporting-arms objects; they live outside the simulation's folder.
class BattleArmsFactory {
 public:
  virtual ~BattleArmsFactory() = default;
  virtual std::unique_ptr<FireSupportArm> make_fire_support() = 0;
  virtual std::unique_ptr<EwArm> make_ew() = 0;
  virtual std::unique_ptr<AirArm> make_air() = 0;
  virtual std::unique_ptr<BattleArm> make_building_damage() = 0;
};

}  // namespace quarn
