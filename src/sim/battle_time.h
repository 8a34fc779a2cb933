#pragma once

#include <algorithm>

namespace quarn {

// Battle timers add up ticks of 0.1 s or 0.05 s, whose float sum falls a hair short of the round
// figure (26 steps of 0.1 s make 2.5999999...; the 30-minute countdown keeps 1e-9 s after 36000 steps
// of 0.05 s). A timer has reached its limit within this slack, far below any tick.
inline constexpr double TIME_SLACK = 1e-6;

inline bool time_reached(double elapsed, double limit) { return elapsed >= limit - TIME_SLACK; }

// Runs a countdown timer down by dt, never below 0.
inline void count_down(double& timer, double dt) { timer = std::max(0.0, timer - dt); }

}  // namespace quarn
