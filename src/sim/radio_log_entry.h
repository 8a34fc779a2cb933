#pragma once

#include <string>

namespace quarn {

// One line of the battle's radio log.
struct RadioLogEntry {
  double t = 0;
  int team = 0;
  std::string text;
};

}  // namespace quarn
