#pragma once

#include <string>

#include "sim/digest_lists.h"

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

template <>
struct DigestLists<AirWeapon> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("type", &AirWeapon::type);
    field("ammo", &AirWeapon::ammo);
    field("range", &AirWeapon::range);
    field("cooldown", &AirWeapon::cooldown);
    field("dmg", &AirWeapon::dmg);
    field("power", &AirWeapon::power);
    field("spread", &AirWeapon::spread);
    field("ammo_id", &AirWeapon::ammo_id);
    field("gps", &AirWeapon::gps);
    field("seeker", &AirWeapon::seeker);
    field("speed", &AirWeapon::speed);
    field("cd", &AirWeapon::cd);
    field("ammo_max", &AirWeapon::ammo_max);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("name", &AirWeapon::name, "shown in messages only");
  }
};
static_assert(every_field_listed<AirWeapon>());

}  // namespace quarn
