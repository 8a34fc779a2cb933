#pragma once

#include <string>

#include "sim/digest_lists.h"
#include "sim/transient_marks.h"

namespace quarn {

// One bomb of a plane strike, falling to its impact point.
struct StrikeBomb {
  double x = 0;
  double z = 0;
  double power = 0;
  int team = 0;
  std::string ammo;
  double timer = 0;  // seconds left to impact
  double ttl = 0;    // the timer's starting value
  MarkPoint from;    // release point
  std::string tid;
};

template <>
struct DigestLists<StrikeBomb> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("x", &StrikeBomb::x);
    field("z", &StrikeBomb::z);
    field("power", &StrikeBomb::power);
    field("team", &StrikeBomb::team);
    field("ammo", &StrikeBomb::ammo);
    field("timer", &StrikeBomb::timer);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("ttl", &StrikeBomb::ttl, "the fall drawn");
    field("from", &StrikeBomb::from, "the fall drawn");
    field("tid", &StrikeBomb::tid, "trail id, taken only where effects are shown");
  }
};
static_assert(every_field_listed<StrikeBomb>());

}  // namespace quarn
