#pragma once

#include <optional>
#include <string>

#include "sim/digest_lists.h"
#include "sim/transient_marks.h"

namespace quarn {

// One air-delivered bomb or helicopter rocket falling toward its impact point.
struct AirBomb {
  int team = 0;
  double x = 0.0;  // impact point, m
  double z = 0.0;
  double power = 0.0;
  std::string ammo;
  double timer = 0.0;  // s until impact
  bool gps = false;
  // Bombs from aircraft only: the release point, the fall time and the trail id.
  std::optional<MarkPoint> from;
  double ttl = 0.0;
  std::string tid;
};

template <>
struct DigestLists<AirBomb> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("team", &AirBomb::team);
    field("x", &AirBomb::x);
    field("z", &AirBomb::z);
    field("power", &AirBomb::power);
    field("ammo", &AirBomb::ammo);
    field("timer", &AirBomb::timer);
    field("gps", &AirBomb::gps);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("from", &AirBomb::from, "the fall drawn");
    field("ttl", &AirBomb::ttl, "the fall drawn");
    field("tid", &AirBomb::tid, "trail id, taken only where effects are shown");
  }
};
static_assert(every_field_listed<AirBomb>());

}  // namespace quarn
