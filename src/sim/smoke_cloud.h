#pragma once

namespace quarn {

// A smoke screen that blocks sight lines through it while it has time left.
struct SmokeCloud {
  double x = 0;
  double z = 0;
  double r = 0;
  double t = 0;    // seconds left
  double max = 0;  // the starting duration
};

}  // namespace quarn
