#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "air_fixture.h"

namespace quarn {

// Radar jamming of one fixed strength everywhere.
class AirDefenseJamming : public EwArm {
 public:
  explicit AirDefenseJamming(double radar) : radar_(radar) {}
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  double strength_at(int /*team*/, double /*x*/, double /*z*/, std::string_view mode) const override {
    return mode == "radar" ? radar_ : 0.0;
  }

 private:
  double radar_;
};

// The air battle with the air-defence units and a helicopter of both sides in the roster.
class AirDefenseFixture : public AirFixture {
 protected:
  static constexpr double CX = 10000.0;  // where the ground units stand
  static constexpr double CZ = 10000.0;

  void SetUp() override {
    AirFixture::SetUp();
    add_air_defence("us_sam", "us", "sam", 4000.0);
    add_air_defence("us_aa", "us", "aa", 2000.0);
    add_air_defence("ru_spaa", "ru", "aa", 3000.0);
    UnitType heli;
    heli.id = "ru_gunship";
    heli.name = "武装直升机";
    heli.side = "ru";
    heli.cat = "air";
    heli.kind = "heli";
    heli.hp = 300.0;
    heli.fly = 60.0;
    map.roster.push_back(heli);
    map.roster_by_id = index_roster(map.roster);
  }

  void add_air_defence(const char* id, const char* side, const char* kind, double range) {
    UnitType type;
    type.id = id;
    type.name = std::string(id) + " 防空";
    type.side = side;
    type.cat = "sup";
    type.kind = kind;
    Weapon weapon;
    weapon.kind = "aa";
    weapon.range = range;
    weapon.dmg = 200.0;
    weapon.name = "防空弹";
    type.wpn = weapon;
    map.roster.push_back(type);
    map.roster_by_id = index_roster(map.roster);
  }

  Unit& ground(const char* type_id, int team, double x = CX, double z = CZ, double rounds = 10.0) {
    Unit* unit = game.spawn_unit(type_id, x, z, team);
    EXPECT_NE(unit, nullptr) << type_id;
    unit->rounds = rounds;
    return *unit;
  }

  // An aircraft of a team parked at a point; the aim is the same point so it circles there.
  Aircraft& plane_at(int team, const char* type, double x, double z, const char* loadout = "cas") {
    Aircraft& craft = sortie(team, type, loadout, x, z);
    craft.x = x;
    craft.z = z;
    return craft;
  }

  // A missile of the launching team at an aircraft, seconds from arrival.
  AirMissile missile_at(const Aircraft& craft, int team, std::string_view seeker, double dmg = 100.0,
                        double flight = 2.0) {
    AirMissile missile;
    missile.kind = "aam";
    missile.team = missile.lch_team = team;
    missile.seeker = seeker;
    missile.target_kind = "plane";
    missile.target_id = craft.id;
    missile.x = craft.x + 1000.0;
    missile.z = craft.z;
    missile.T = flight;
    missile.dmg = dmg;
    missile.name = "测试导弹";
    return missile;
  }

  // A seed whose first uniform draw falls in [lo, hi).
  static std::uint64_t seed_drawing(double lo, double hi) {
    for (std::uint64_t seed = 1;; ++seed) {
      Rng rng(seed);
      const double draw = rng.randf();
      if (draw >= lo && draw < hi) return seed;
    }
  }

  void steps(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) step(dt);
  }
};

}  // namespace quarn
