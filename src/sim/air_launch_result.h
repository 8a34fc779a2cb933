#pragma once

#include <string>

namespace quarn {

struct Aircraft;

// The answer of a launch: the new aircraft when ok, else the refusal.
struct LaunchResult {
  bool ok = false;
  std::string error;
  Aircraft* aircraft = nullptr;
  double cost = 0.0;
};

}  // namespace quarn
