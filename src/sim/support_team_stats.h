/*
 * Keeps a team's support counts as whole numbers starting at zero and puts every one of them into
 * the state digest.
 */
#pragma once

#include "sim/digest_lists.h"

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

template <>
struct DigestLists<SupportTeamStats> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("missions", &SupportTeamStats::missions);
    field("rounds", &SupportTeamStats::rounds);
    field("hits", &SupportTeamStats::hits);
    field("kills", &SupportTeamStats::kills);
    field("cb_detections", &SupportTeamStats::cb_detections);
    field("warnings", &SupportTeamStats::warnings);
    field("intercepted", &SupportTeamStats::intercepted);
  }
  // Nothing is left out, so with all else equal a single count that differs, say 3 hits against 4,
  // gives two clients different digests.
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<SupportTeamStats>());

}  // namespace quarn
