#pragma once

#include <map>
#include <string>
#include <vector>

namespace quarn {

// One off-map battery of a team, live for the whole battle: stocks regenerate and cool-downs run.
struct OffmapAsset {
  std::string id;
  std::string short_name;
  std::string kind;  // "tube", "rocket" or "missile"
  std::string platform;
  std::vector<std::string> munitions;
  std::map<std::string, double> regen;  // rounds per second, by stock key
  double cost_mul = 1;
  int team = 0;
  double cooldown = 0;       // s until it may fire again
  double base_cooldown = 15;  // s after each accepted mission
  std::map<std::string, double> max_stocks;
  std::map<std::string, double> stocks;
};

}  // namespace quarn
