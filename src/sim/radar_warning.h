#pragma once

#include <string>

namespace quarn {

// An incoming-fire warning for a team whose radar covers an enemy mission's target point.
struct RadarWarning {
  int team = 0;
  double x = 0;
  double z = 0;
  double impact_t = 0;
  std::string mission_id;
  std::string mun_short;
  std::string source = "radar";
  double warn_t = 0;  // clock time of delivery
  bool delivered = false;
  bool delayed = false;
  double warn_jam = 0;
  double radar_jam = 0;
};

}  // namespace quarn
