#pragma once

#include <string>
#include <vector>

namespace quarn {

struct LoadoutSummary {
  std::string id;
  std::string name;
  std::string short_name;
  std::string desc;
};

// One sortie choice of a team.
struct AirOption {
  std::string type_id;
  std::string name;
  double cost = 0.0;
  int avail = 0;
  int total = 2;
  int lost = 0;
  double rearm_eta = 0.0;
  std::vector<LoadoutSummary> loadouts;
};

}  // namespace quarn
