/*
 * Holds the state of one aircraft in flight and splits its fields in two for the digest. What the
 * rules depend on goes through digested; shown names, the owning player's warnings and the model
 * go through local, each with its reason.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/air_target.h"
#include "sim/air_weapon.h"
#include "sim/digest_lists.h"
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
  // Heading 0 flies along +z and pi/2 along +x, so the heading towards an offset (dx, dz) is
  // atan2(dx, dz), not atan2(dz, dx).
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
  // Held by value, so spending ammo or running cd here leaves other aircraft with the same loadout
  // alone.
  std::vector<AirWeapon> weapons;
  GroundPoint aim;
  std::string state = "ingress";
  // Not owned; a unit must outlive this pointer or be cleared from it, and likewise from
  // target_air.unit.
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

template <>
struct DigestLists<Aircraft> {
  // A rule that starts to read a field of the local list needs it moved here, or clients could
  // drift apart with equal digests. AirWeapon and AirTarget have lists of their own, which is
  // where a weapon's name is kept out.
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("id", &Aircraft::id);
    field("team", &Aircraft::team);
    field("type_id", &Aircraft::type_id);
    field("loadout_id", &Aircraft::loadout_id);
    field("mission", &Aircraft::mission);
    field("x", &Aircraft::x);
    field("y", &Aircraft::y);
    field("z", &Aircraft::z);
    field("heading", &Aircraft::heading);
    field("speed", &Aircraft::speed);
    field("cruise", &Aircraft::cruise);
    field("turn", &Aircraft::turn);
    field("alt", &Aircraft::alt);
    field("hp", &Aircraft::hp);
    field("max_hp", &Aircraft::max_hp);
    field("fuel", &Aircraft::fuel);
    field("max_fuel", &Aircraft::max_fuel);
    field("flares", &Aircraft::flares);
    field("chaff", &Aircraft::chaff);
    field("flare_t", &Aircraft::flare_t);
    field("chaff_t", &Aircraft::chaff_t);
    field("stealth", &Aircraft::stealth);
    field("weapons", &Aircraft::weapons);
    field("aim", &Aircraft::aim);
    field("state", &Aircraft::state);
    field("target_unit", &Aircraft::target_unit);
    field("target_air", &Aircraft::target_air);
    field("dead", &Aircraft::dead);
    field("rearm", &Aircraft::rearm);
    field("exit", &Aircraft::exit);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("loadout_name", &Aircraft::loadout_name, "shown name");
    field("name", &Aircraft::name, "shown name");
    // Set on one client and left at the default on the others, so digesting these would make
    // clients in the same battle disagree.
    field("rwr_type", &Aircraft::rwr_type, "set with rwr_t, on the owning player's client only");
    field("rwr_t", &Aircraft::rwr_t,
          "gates the owning player's missile-warning toast; set on that client only");
    field("nav_toast_t", &Aircraft::nav_toast_t,
          "gates the owning player's navigation-jamming toast; set on that client only");
    field("mesh", &Aircraft::mesh, "the model node; only a battle with a world has one");
  }
};
static_assert(every_field_listed<Aircraft>());

}  // namespace quarn
