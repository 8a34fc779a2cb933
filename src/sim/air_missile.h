#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

struct Unit;

// One missile in flight: a timer from launch to arrival, resolved at arrival.
// kind: "aam" (from an aircraft or helicopter), "sam" (ground air defence), "arm" (anti-radiation).
// seeker: "ir" or "radar"; "arm" for anti-radiation missiles.
// target_kind: "plane" (aircraft aimed at by an aircraft or helicopter), "air" (aircraft aimed at by
// ground air defence), "heli", or an anti-radiation missile's emitter kind "radar", "sam" or "ew".
struct AirMissile {
  std::string kind;
  int team = 0;
  int lch_team = 0;
  std::string seeker;
  std::string target_kind;
  std::string target_id;         // the target aircraft's id, "" for unit targets
  Unit* target_unit = nullptr;   // the target helicopter or emitter
  double x = 0.0;                // launch point on the ground plane, m
  double z = 0.0;
  double y0 = 0.0;               // launch height, m
  double t = 0.0;                // s since launch
  double T = 0.0;                // flight time, s
  double dmg = 0.0;
  std::string name;
  bool cm_done = false;          // the countermeasure moment has passed
  bool lost_lock = false;        // anti-radiation only: the target stopped radiating, for good
  std::string id;                // trail id, given at the first drawn flight step
  double fx_t = 0.0;             // s to the next trail puff
};

template <>
struct DigestLists<AirMissile> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("kind", &AirMissile::kind);
    field("team", &AirMissile::team);
    field("lch_team", &AirMissile::lch_team);
    field("seeker", &AirMissile::seeker);
    field("target_kind", &AirMissile::target_kind);
    field("target_id", &AirMissile::target_id);
    field("target_unit", &AirMissile::target_unit);
    field("x", &AirMissile::x);
    field("z", &AirMissile::z);
    field("y0", &AirMissile::y0);
    field("t", &AirMissile::t);
    field("T", &AirMissile::T);
    field("dmg", &AirMissile::dmg);
    field("cm_done", &AirMissile::cm_done);
    field("lost_lock", &AirMissile::lost_lock);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("name", &AirMissile::name, "shown in messages only");
    field("id", &AirMissile::id, "trail id, taken only where effects are shown");
    field("fx_t", &AirMissile::fx_t, "the trail puffs drawn");
  }
};
static_assert(every_field_listed<AirMissile>());

}  // namespace quarn
