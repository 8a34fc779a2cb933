#pragma once

#include <string>
#include <vector>

#include "sim/transient_marks.h"

namespace quarn {

// One munition of the fire-support table: what a mission of it fires and what each round does.
struct MunitionDef {
  std::string id;
  std::string name;
  std::string short_name;
  std::string desc;
  std::string ammo;  // the blast's ammunition code
  int rounds = 1;    // rounds per mission
  double power = 0;
  double radius_mul = 1;
  double damage_mul = 1;
  double cover_ignore = 0;
  double suppress_mul = 1;
  double base_cep = 80;  // m, before observer, mode and jamming factors
  double delay = 6;      // s, base fire-direction delay
  double flight_min = 8;
  double flight_speed = 330;  // m/s
  double flight_max = 30;
  double spacing = 0;  // s between launches
  double sheaf = 30;   // m, radius of the round pattern
  double point_cost = 30;
  std::string stock_key;
  std::vector<std::string> modes;  // in display order
  bool guided = false;
  bool smoke = false;
  bool illum = false;
  double smoke_r = 220;
  double smoke_dur = 24;
  double illum_r = 420;
  double illum_dur = 22;
  std::string sfx = "gun_arty";
  double arc = 1;
  RgbColor tint;
  double intercept = 0;  // chance per eligible enemy air-defence unit

  // Blast radius of one round, m.
  double blast_radius() const { return power * 2.6 * radius_mul; }
};

}  // namespace quarn
