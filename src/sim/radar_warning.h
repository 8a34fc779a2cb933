/*
 * Keeps one warning's data and splits its fields into those that enter the state digest and the
 * one that stays out.
 */
#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

// An incoming-fire warning for a team whose radar covers an enemy mission's target point.
struct RadarWarning {
  int team = 0;
  double x = 0;
  double z = 0;
  double impact_t = 0;
  std::string mission_id;
  std::string mun_short;
  std::string source = "radar";
  double warn_t = 0;  // clock time of delivery
  bool delivered = false;
  bool delayed = false;
  double warn_jam = 0;
  double radar_jam = 0;
};

template <>
struct DigestLists<RadarWarning> {
  // Fields enter the digest in this order and each step builds on the last, so moving a line
  // changes the digest, and all clients must list them alike.
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("team", &RadarWarning::team);
    field("x", &RadarWarning::x);
    field("z", &RadarWarning::z);
    field("impact_t", &RadarWarning::impact_t);
    field("mission_id", &RadarWarning::mission_id);
    field("source", &RadarWarning::source);
    field("warn_t", &RadarWarning::warn_t);
    field("delivered", &RadarWarning::delivered);
    field("delayed", &RadarWarning::delayed);
    field("warn_jam", &RadarWarning::warn_jam);
    field("radar_jam", &RadarWarning::radar_jam);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    // Clients may hold different names here without their digests parting.
    field("mun_short", &RadarWarning::mun_short, "shown name");
  }
};
static_assert(every_field_listed<RadarWarning>());

}  // namespace quarn
