#pragma once

#include <string>

namespace quarn {

// One weapon of a loadout: "gun", "bomb", "aam" or "arm". Keys a type does not use stay at zero.
struct AirWeapon {
  std::string type;
  std::string name;
  int ammo = 0;
  double range = 0.0;     // m
  double cooldown = 0.0;  // s between two releases
  double dmg = 0.0;       // gun, aam, arm
  double power = 0.0;     // bomb blast power
  double spread = 0.0;    // bomb, m
  std::string ammo_id;    // bomb blast ammunition
  bool gps = false;       // satellite-guided bomb
  std::string seeker;     // aam: "radar" or "ir"
  double speed = 0.0;     // aam, arm: m/s
  // Carried by an aircraft's copy only.
  double cd = 0.0;
  int ammo_max = 0;
};

}  // namespace quarn
