#pragma once

namespace quarn {

// The purse and timers of one computer-run team.
struct AiTeamState {
  double money = 0;
  double reinf_t = 0;
  double support_cd = 0;
  double air_cd = 0;
  int order_i = 0;  // next position in the build order
};

}  // namespace quarn
