#pragma once

#include <string>

namespace quarn {

struct FireMission;

// The answer to a fire-mission request; mission is the new live record when accepted.
struct FireRequestResult {
  bool ok = false;
  std::string error;
  const FireMission* mission = nullptr;
  double delay = 0;
  double flight = 0;
  bool danger_close = false;
};

}  // namespace quarn
