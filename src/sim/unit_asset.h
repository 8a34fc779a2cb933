#pragma once

#include <string>
#include <vector>

namespace quarn {

struct Unit;

// An on-map gun as the fire-support panel and the computer opponent see it, built afresh per call.
struct UnitAsset {
  std::string source_kind = "unit";
  std::string id;  // the gun's object id
  Unit* unit = nullptr;
  std::string short_name;
  std::string name;
  std::string kind;  // "tube" or "rocket"
  std::vector<std::string> munitions;
  double unit_rounds = 0;
  bool deployed = false;
  double deploy_pct = 0;  // 0..1
  double cooldown = 0;
  double cooldown_max = 0;
  bool ready = false;
  double range = 4200;  // m
};

}  // namespace quarn
