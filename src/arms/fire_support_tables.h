#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/munition_def.h"

namespace quarn {

// One row of an off-map asset list.
struct OffmapRow {
  std::string id;
  std::string short_name;
  std::string kind;
  std::string platform;
  std::vector<std::string> munitions;
  std::map<std::string, double> stocks;
  std::map<std::string, double> regen;
  double cooldown = 15;
  double cost_mul = 1;
};

// Gun kind ("tube", "rocket") by unit kind; a unit is an on-map gun exactly when its kind is a key.
extern const std::map<std::string, std::string, std::less<>> SUPPORT_KINDS;
// Munitions an on-map gun may fire, by gun kind.
extern const std::map<std::string, std::vector<std::string>, std::less<>> ONMAP_MUNITIONS;
extern const std::map<std::string, std::string, std::less<>> MODE_NAMES;
extern const std::map<std::string, std::string, std::less<>> MODE_SHORT;
extern const std::map<std::string, MunitionDef, std::less<>> MUNITIONS;
// Off-map assets by side key, in the order tube, rocket, missile.
extern const std::map<std::string, std::vector<OffmapRow>, std::less<>> OFFMAP;

// Seconds a gun of a kind stands still before it is deployed.
double setup_time_of(std::string_view gun_kind);
// A gun's cool-down after it accepts a mission, s.
double unit_cooldown_of(std::string_view gun_kind);
// The display name of a mode, the mode itself when unlisted.
std::string mode_name_of(std::string_view mode);
std::string mode_short_of(std::string_view mode);

}  // namespace quarn
