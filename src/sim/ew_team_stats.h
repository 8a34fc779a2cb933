#pragma once

namespace quarn {

// A team's jamming statistics: emitter-seconds in all and per mode, emitters at the last tick and
// passive contacts made.
struct EwTeamStats {
  double jam_seconds = 0;
  double comm_seconds = 0;
  double radar_seconds = 0;
  double nav_seconds = 0;
  int emitters = 0;
  int esm_detections = 0;
};

}  // namespace quarn
