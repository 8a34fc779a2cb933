#pragma once

#include <string>

namespace quarn {

struct Unit;

// A counter-battery contact: the estimated firing position of an enemy gun.
struct CbContact {
  int team = 0;  // the radar's team, which owns it
  double x = 0;
  double z = 0;
  double ttl = 14;
  double max = 14;
  std::string source = "雷达";
  std::string mission_id;
  Unit* unit = nullptr;
  double t = 0;
  double radar_jam = 0;
  double sigma = 13;  // m
};

}  // namespace quarn
