#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

struct Unit;

// An enemy gun's first launch seen by a radar, pending until its detection time.
struct RadarEvent {
  int team = 0;    // the firing team
  int r_team = 0;  // the radar's team
  double x = 0;    // the gun's position at its first launch
  double z = 0;
  double t_detect = 0;
  std::string mission_id;
  Unit* unit = nullptr;
  double radar_jam = 0;
};

template <>
struct DigestLists<RadarEvent> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("team", &RadarEvent::team);
    field("r_team", &RadarEvent::r_team);
    field("x", &RadarEvent::x);
    field("z", &RadarEvent::z);
    field("t_detect", &RadarEvent::t_detect);
    field("mission_id", &RadarEvent::mission_id);
    field("unit", &RadarEvent::unit);
    field("radar_jam", &RadarEvent::radar_jam);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<RadarEvent>());

}  // namespace quarn
