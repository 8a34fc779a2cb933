#pragma once

namespace quarn {

// Battle timers add up ticks of 0.1 s or 0.05 s, whose float sum falls a hair short of the round
// figure (26 steps of 0.1 s make 2.5999999...). A timer has reached its limit within this slack.
inline constexpr double TIME_SLACK = 1e-9;

inline bool time_reached(double elapsed, double limit) { return elapsed >= limit - TIME_SLACK; }

}  // namespace quarn
