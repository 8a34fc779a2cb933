#pragma once

#include <string>

#include "sim/digest_lists.h"
#include "sim/footprint.h"

namespace quarn {

// One scheduled round of a fire mission.
struct FireShot {
  double launch_t = 0;        // battle clock time of launch, s
  std::string kind = "ffe";   // "range" for an adjust mission's ranging round
  double cep = 80;            // accuracy radius, m
  GroundPoint sheaf;          // offset of this round's aim from the target point, m
  double power = 0;
};

template <>
struct DigestLists<FireShot> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("launch_t", &FireShot::launch_t);
    field("kind", &FireShot::kind);
    field("cep", &FireShot::cep);
    field("sheaf", &FireShot::sheaf);
    field("power", &FireShot::power);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<FireShot>());

}  // namespace quarn
