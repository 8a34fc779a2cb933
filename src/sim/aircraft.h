#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/air_target.h"
#include "sim/air_weapon.h"
#include "sim/footprint.h"

namespace quarn {

class ModelNode;
struct Unit;

// One fixed-wing aircraft in the air; state is "ingress" or "rtb".
struct Aircraft {
  std::string id;
  int team = 0;
  std::string type_id;
  std::string loadout_id;
  std::string loadout_name;
  std::string name;
  std::string mission = "strike";
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double heading = 0.0;  // rad; moves by (sin, cos) in (x, z)
  double speed = 0.0;
  double cruise = 0.0;
  double turn = 0.0;
  double alt = 0.0;
  double hp = 0.0;
  double max_hp = 0.0;
  double fuel = 0.0;  // s of flight left
  double max_fuel = 0.0;
  int flares = 0;
  int chaff = 0;
  double flare_t = 0.0;
  double chaff_t = 0.0;
  double stealth = 1.0;
  std::vector<AirWeapon> weapons;
  GroundPoint aim;
  std::string state = "ingress";
  Unit* target_unit = nullptr;
  AirTarget target_air;
  std::string rwr_type;
  double rwr_t = 0.0;
  bool dead = false;
  double rearm = 0.0;
  GroundPoint exit;
  double nav_toast_t = 0.0;
  std::shared_ptr<ModelNode> mesh;  // the model in the world, never read by the rules
};

}  // namespace quarn
