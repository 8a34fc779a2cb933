#pragma once

#include <map>
#include <optional>
#include <string>

namespace quarn {

// A rotated capture rectangle; rot is in degrees as in the map file, c and s its cosine and sine.
struct ObjectiveZone {
  double cx = 0;
  double cz = 0;
  double hw = 0;
  double hd = 0;
  double rot = 0;
  double c = 1;
  double s = 0;
};

// A buff the attackers gain while they hold the objective: effect key to number.
struct ObjectiveBuff {
  std::string name;
  std::map<std::string, double> effects;
  bool empty() const { return name.empty() && effects.empty(); }
};

struct Objective {
  std::string id;
  std::string name;
  double x = 0;
  double z = 0;
  double r = 0;
  int owner = 1;     // side code: 0 attackers, 1 defenders
  double hold = -1;  // capture progress, -1 the defenders' .. +1 the attackers'
  std::optional<ObjectiveZone> zone;
  std::optional<ObjectiveBuff> buff;
};

}  // namespace quarn
