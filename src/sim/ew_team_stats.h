#pragma once

#include "sim/digest_lists.h"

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

template <>
struct DigestLists<EwTeamStats> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("jam_seconds", &EwTeamStats::jam_seconds);
    field("comm_seconds", &EwTeamStats::comm_seconds);
    field("radar_seconds", &EwTeamStats::radar_seconds);
    field("nav_seconds", &EwTeamStats::nav_seconds);
    field("emitters", &EwTeamStats::emitters);
    field("esm_detections", &EwTeamStats::esm_detections);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<EwTeamStats>());

}  // namespace quarn
