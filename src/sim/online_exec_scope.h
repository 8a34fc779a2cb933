#pragma once

#include <utility>

namespace quarn {

// Applies a received command as its seat: sets the commanding team and the applying flag for the
// scope's lifetime and restores both on the way out.
class OnlineExecScope {
 public:
  OnlineExecScope(int& player_team, bool& net_exec, int seat_team)
      : player_team_(player_team),
        net_exec_(net_exec),
        saved_team_(std::exchange(player_team, seat_team)),
        saved_exec_(std::exchange(net_exec, true)) {}
  ~OnlineExecScope() {
    player_team_ = saved_team_;
    net_exec_ = saved_exec_;
  }
  OnlineExecScope(const OnlineExecScope&) = delete;
  OnlineExecScope& operator=(const OnlineExecScope&) = delete;

 private:
  int& player_team_;
  bool& net_exec_;
  int saved_team_;
  bool saved_exec_;
};

}  // namespace quarn
