#pragma once

namespace quarn {

// A team's fire-support counts for the after-action text.
struct SupportTeamStats {
  int missions = 0;
  int rounds = 0;
  int hits = 0;
  int kills = 0;
  int cb_detections = 0;
  int warnings = 0;
  int intercepted = 0;
};

}  // namespace quarn
