#pragma once

#include <vector>

#include "sim/digest_lists.h"

namespace quarn {

// One plane type of a team's fleet; returning holds the clock times at which rearming airframes are ready.
struct FleetEntry {
  int total = 2;
  int lost = 0;
  std::vector<double> returning;
};

template <>
struct DigestLists<FleetEntry> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("total", &FleetEntry::total);
    field("lost", &FleetEntry::lost);
    field("returning", &FleetEntry::returning);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<FleetEntry>());

}  // namespace quarn
