#pragma once

namespace quarn {

// A team's air counts for the match.
struct AirStats {
  int sorties = 0;
  int lost = 0;
  int crash = 0;
  int returns = 0;
  int bombs = 0;
  int aam_fired = 0;
  int arm_fired = 0;
  int arm_hit = 0;
  int arm_missed = 0;
  int sam_fired = 0;
  int heli_aam_fired = 0;
  int heli_rockets = 0;
  double heli_rearm_s = 0.0;
  int hits = 0;
  int kills = 0;
  int evaded = 0;
  bool operator==(const AirStats&) const = default;
};

}  // namespace quarn
