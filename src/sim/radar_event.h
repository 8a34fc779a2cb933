#pragma once

#include <string>

namespace quarn {

struct Unit;

// An enemy gun's first launch seen by a radar, pending until its detection time.
struct RadarEvent {
  int team = 0;    // the firing team
  int r_team = 0;  // the radar's team
  double x = 0;    // the gun's position at its first launch
  double z = 0;
  double t_detect = 0;
  std::string mission_id;
  Unit* unit = nullptr;
  double radar_jam = 0;
};

}  // namespace quarn
