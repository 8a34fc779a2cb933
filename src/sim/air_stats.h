/*
 * Keeps one team's air totals as a plain value that starts at zero, and hands each field with its
 * name to a digest visitor.
 */
#pragma once

#include "sim/digest_lists.h"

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
  // The one total that is not an integer. The defaulted equality compares it exactly, so sums of
  // the same time reached in different steps can count as different.
  double heli_rearm_s = 0.0;
  int hits = 0;
  int kills = 0;
  int evaded = 0;
  bool operator==(const AirStats&) const = default;
};

template <>
struct DigestLists<AirStats> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("sorties", &AirStats::sorties);
    field("lost", &AirStats::lost);
    field("crash", &AirStats::crash);
    field("returns", &AirStats::returns);
    field("bombs", &AirStats::bombs);
    field("aam_fired", &AirStats::aam_fired);
    field("arm_fired", &AirStats::arm_fired);
    field("arm_hit", &AirStats::arm_hit);
    field("arm_missed", &AirStats::arm_missed);
    field("sam_fired", &AirStats::sam_fired);
    field("heli_aam_fired", &AirStats::heli_aam_fired);
    field("heli_rockets", &AirStats::heli_rockets);
    field("heli_rearm_s", &AirStats::heli_rearm_s);
    field("hits", &AirStats::hits);
    field("kills", &AirStats::kills);
    field("evaded", &AirStats::evaded);
  }
  // Empty as no total is left out of the digest; one that was would go here with its reason.
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<AirStats>());

}  // namespace quarn
